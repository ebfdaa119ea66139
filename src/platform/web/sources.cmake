# The web client (downloads of texts and pictures), picture decoding and network reachability.
list(APPEND PLATFORM_SOURCES
  platform/web/CurlLibrary.cpp
  platform/web/Network.cpp
  platform/web/PictureDecoder.cpp
  platform/web/PictureWorker.cpp
  platform/web/WebClient.cpp
)
# libcurl is loaded when the first download starts (CurlLibrary), not linked: only its header is used.
list(APPEND PLATFORM_PRIVATE_LIBS ${CMAKE_DL_LIBS})
# The JPEG decoder does its coefficient arithmetic in unchecked int, so a corrupt downloaded picture
# can overflow it (undefined behaviour). Wrapping, as the hardware does, only spoils that picture's
# pixels; the fuzz build compiles the file the same way.
set_source_files_properties(platform/web/PictureDecoder.cpp PROPERTIES COMPILE_OPTIONS -fwrapv)
