# The renderer: meshes, materials and the components that draw, free of GL; the GLES backend.
list(APPEND PLATFORM_SOURCES
  platform/render/BlobShadow.cpp
  platform/render/Camera.cpp
  platform/render/Environment.cpp
  platform/render/GlFramebuffer.cpp
  platform/render/GlRenderer.cpp
  platform/render/Gui.cpp
  platform/render/GunModel.cpp
  platform/render/Landscape.cpp
  platform/render/Light.cpp
  platform/render/LineRenderer.cpp
  platform/render/Material.cpp
  platform/render/Mesh.cpp
  platform/render/MeshRenderer.cpp
  platform/render/NullRenderer.cpp
  platform/render/ParticleEmitter.cpp
  platform/render/PngEncoder.cpp
  platform/render/ProgramCache.cpp
  platform/render/RenderList.cpp
  platform/render/RenderScene.cpp
  platform/render/SpringArm.cpp
  platform/render/SpringArmSystem.cpp
  platform/render/TextRaster.cpp
  platform/render/Texture.cpp
)
