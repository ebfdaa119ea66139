# The web client (downloads of texts and pictures), picture decoding and network reachability.
list(APPEND PLATFORM_SOURCES
  platform/web/Network.cpp
  platform/web/PictureDecoder.cpp
  platform/web/PictureWorker.cpp
  platform/web/WebClient.cpp
)
list(APPEND PLATFORM_PRIVATE_LIBS CURL::libcurl)
