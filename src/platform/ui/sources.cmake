# UI widgets: canvases, rects, labels, images, buttons, drag-scrolls, layout and touch.
list(APPEND PLATFORM_SOURCES
  platform/ui/Button.cpp
  platform/ui/Canvas.cpp
  platform/ui/DragScroll.cpp
  platform/ui/Image.cpp
  platform/ui/RectTransform.cpp
  platform/ui/ScrollView.cpp
  platform/ui/TextLabel.cpp
  platform/ui/UiLayout.cpp
  platform/ui/UiFocus.cpp
  platform/ui/UiSystem.cpp
  platform/ui/UnitFloat.cpp
)
