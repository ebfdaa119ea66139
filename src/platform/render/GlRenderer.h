#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/Gui.h"
#include "platform/render/ProgramCache.h"
#include "platform/render/RenderScene.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextRaster.h"

namespace dh {

class Texture;

// The OpenGL ES 3.0 backend. Needs a current GLES 3.0 context for its whole life; its shaders are
// written for phones too (#version 300 es). Meshes and pictures are uploaded on first use and
// dropped once nothing holds them any more.
class GlRenderer : public Renderer {
public:
    // Null with the compiler's or linker's message when the shaders do not build. Programs are
    // built when first drawn with (the driver holds memory for each, and a picture needs few),
    // read back from the `programCache` folder when it keeps them.
    static std::unique_ptr<GlRenderer> create(std::string* error, std::filesystem::path programCache = {});
    ~GlRenderer() override;

    void render(World& world, int width, int height) override;
    const RenderStats& stats() const override { return stats_; }

    // Draws only the 2D commands (for a frame with no world, e.g. a loading splash).
    void drawGui(const std::vector<GuiCommand>& commands, int width, int height);
    // Builds every program now; false with the first failure.
    bool buildAllPrograms(std::string* error);
    const ProgramCache& programs() const { return programs_; }

private:
    GlRenderer() = default;
    bool init(std::string* error);

    // A block of a big mesh's triangles that lie together, culled on its own: most of a landscape
    // chunk or of the ring of hills around the player is out of sight.
    struct Cluster {
        int firstIndex = 0, indexCount = 0;
        Vec3 centre{0.0f};
        float radius = 0;
    };
    struct GpuMesh {
        std::weak_ptr<const Mesh> source;
        std::vector<Cluster> clusters; // empty for a mesh drawn whole
        unsigned vao = 0, vbo = 0, ibo = 0;
        int indexCount = 0;
        unsigned indexType = 0;
        bool smooth = false; // colours vary across a face
        Vec3 centre{0.0f};
        float radius = 0;
        long lastUsed = 0;
        bool drawOnly = false; // its arrays are freed: kept until the mesh goes, however long unseen
    };
    struct GpuTexture {
        std::weak_ptr<const Texture> source;
        unsigned id = 0;
        long lastUsed = 0;
    };
    struct Vertex2D {
        float x, y, u, v;
        unsigned char r, g, b, a;
        float lx, ly, hx, hy; // offset from the rect's centre and its half size, pixels
        float radius, border, sweep, mode;
    };
    struct VertexFx {
        float x, y, z, u, v;
        unsigned char r, g, b, a;
    };

    GpuMesh& upload(const std::shared_ptr<const Mesh>& mesh);
    unsigned textureFor(const std::shared_ptr<const Texture>& texture);
    void drawCamera(const Camera& camera, int width, int height);
    void drawSky(const Mat4& viewProj);
    void drawItems(const std::vector<DrawItem>& items, const Mat4& viewProj, Vec3 eye, bool translucent);
    void drawRange(const GpuMesh& g, std::size_t offset, int count);
    void drawEffects(const Mat4& viewProj, Vec3 eye, Vec3 camRight, Vec3 camUp);
    // Halos of glowing meshes, over everything translucent; `pixel` is one pixel's size at unit distance.
    void drawGlows(const Mat4& viewProj, Vec3 eye, Vec3 camRight, Vec3 camUp, float pixel);
    void drawCommands(const std::vector<GuiCommand>& commands, int width, int height);
    // UI canvases: screen ones become 2D commands, world-space ones quads in each camera's pass.
    float grownTextSize(const std::string& text, float size, float scale, float width, float height);
    void gatherUi(World& world);
    void drawWorldUi(const Mat4& viewProj, Vec3 eye);
    void quad2D(const GuiRect& r, Colour c, float radius, float border, float sweep, float mode,
                Vec2 uv0 = {0, 0}, Vec2 uv1 = {1, 1});
    void flush2D(unsigned texture, int kind);
    void prune();

    RenderStats stats_;
    RenderScene scene_;
    TextRaster text_;
    std::unordered_map<const Mesh*, GpuMesh> meshes_;
    std::unordered_map<const Texture*, GpuTexture> textures_;
    std::vector<Vertex2D> batch2D_;
    std::vector<VertexFx> fx_;
    std::vector<GuiCommand> uiCommands_;
    struct Visible {
        float distance;
        const DrawItem* item;
        const GpuMesh* gpu;
        float scale; // the model's largest stretch, for the bounds
    };
    std::vector<Visible> visible_;
    struct WorldQuad {
        Vec3 corners[4]; // top left, top right, bottom right, bottom left
        Colour colour;
        Vec3 origin, right, forward; // the canvas's, for reading it from either side
    };
    std::vector<WorldQuad> worldUi_;
    long frame_ = 0;

    // Mesh programs by what they do: bits of a mode.
    static constexpr int kTextured = 1, kXray = 2, kUnlit = 4, kSmooth = 8, kMeshModes = 16;
    struct MeshProgram {
        bool tried = false;
        unsigned id = 0;
        int model = -1, viewProj = -1, colour = -1, lightDir = -1, lightColour = -1, intensity = -1, ambient = -1,
            skyTint = -1, fogColour = -1, fog = -1, eye = -1, saturation = -1;
        long pass = -1;                // the drawItems pass whose shared values it holds
        Colour lastColour{-1, -1, -1, -1}; // the material colour it was last given
    };
    MeshProgram mesh_[kMeshModes];
    long pass_ = 0;
    static constexpr int kSample = 1, kRadial = 2, kUiKinds = 4;
    struct UiProgram {
        bool tried = false;
        unsigned id = 0;
        int screen = -1;
    };
    UiProgram ui_[kUiKinds];
    Vec2 uiScreen_{1.0f}; // the size the 2D programs draw for
    unsigned skyProgram_ = 0, fxProgram_ = 0;
    bool skyTried_ = false, fxTried_ = false;
    ProgramCache programs_;
    // Each built on its first call; a failure goes to `error`, or to the log when there is none.
    MeshProgram& meshProgram(int mode, std::string* error = nullptr);
    UiProgram& uiProgram(int kind, std::string* error = nullptr);
    unsigned skyProgram(std::string* error = nullptr);
    unsigned fxProgram(std::string* error = nullptr);
    static bool built(unsigned id, const std::string& why, std::string* error);
    unsigned emptyVao_ = 0, fxVao_ = 0, fxVbo_ = 0, uiVao_ = 0, uiVbo_ = 0, white_ = 0;
    struct {
        int invViewProj, sky, horizon, fog, toSun, sunColour;
    } su_{};
    struct {
        int viewProj, eye, fogColour, fog, round;
    } fu_{};
};

} // namespace dh
