/*
 * Builds GL programs from source and stores the driver's linked binaries, so that later runs can
 * load them instead of compiling. A build asks the driver once for its binary formats, derives a
 * file name from the driver strings and both sources, and tries that file first; on a miss it
 * compiles, links and writes the file. Trouble with the stored file never fails a build, which
 * returns 0 only when compiling or linking does. All of it but the default folder lookup needs a
 * current GL context.
 */
#include "platform/render/ProgramCache.h"

#include <GLES3/gl3.h>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <unistd.h>
#include <vector>

namespace dh {

namespace {

constexpr char kMagic[8] = {'d', 'h', 'p', 'r', 'o', 'g', '1', '\n'};

unsigned compile(GLenum kind, const char* source, std::string* error) {
    const GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        if (error) *error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

unsigned link(const char* vs, const char* fs, const char* name, std::string* error) {
    std::string why;
    const GLuint v = compile(GL_VERTEX_SHADER, vs, &why);
    // The fragment shader is not tried once the vertex shader has failed, so `why` holds the
    // message of the one that broke.
    const GLuint f = v ? compile(GL_FRAGMENT_SHADER, fs, &why) : 0;
    if (!v || !f) {
        if (v) glDeleteShader(v);
        if (error) *error = std::string(name) + " " + why;
        return 0;
    }
    const GLuint p = glCreateProgram();
    // The hint takes effect at link time, so it has to be set before glLinkProgram for the binary
    // to be worth fetching later.
    glProgramParameteri(p, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // Shaders still attached are only marked for deletion here; GL frees them when the program
    // goes.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        if (error) *error = std::string(name) + " program: " + log;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

// FNV-1a: the same on every run and build, unlike std::hash.
std::uint64_t fnv(std::uint64_t h, const char* text) {
    // glGetString may return null, which is hashed like an empty string.
    for (const char* c = text ? text : ""; *c; ++c)
        h = (h ^ static_cast<unsigned char>(*c)) * 1099511628211ull;
    return (h ^ 0xffu) * 1099511628211ull; // ends each part, so "ab"+"c" differs from "a"+"bc"
}

const char* glText(GLenum what) {
    return reinterpret_cast<const char*>(glGetString(what));
}

} // namespace

std::filesystem::path ProgramCache::defaultFolder() {
    namespace fs = std::filesystem;
    // XDG_CACHE_HOME is tried first, then HOME with .cache below it. Unset, empty and relative
    // values are passed over, so the cache never lands relative to the working directory.
    for (const auto& [variable, below] : {std::pair<const char*, fs::path>{"XDG_CACHE_HOME", ""}, {"HOME", ".cache"}}) {
        const char* value = std::getenv(variable);
        if (value && *value && fs::path(value).is_absolute()) return fs::path(value) / below / "dinohunt" / "programs";
    }
    return {};
}

std::filesystem::path ProgramCache::fileFor(const std::string& vs, const std::string& fs) const {
    std::uint64_t h = 14695981039346656037ull;
    // The driver strings are part of the key, so a driver reporting another version looks for a
    // different file and leaves the old one unused.
    for (const char* part : {glText(GL_VENDOR), glText(GL_RENDERER), glText(GL_VERSION), vs.c_str(), fs.c_str()})
        h = fnv(h, part);
    char name[32];
    std::snprintf(name, sizeof name, "%016llx.bin", static_cast<unsigned long long>(h));
    return folder_ / name;
}

unsigned ProgramCache::load(const std::filesystem::path& file) const {
    std::ifstream in(file, std::ios::binary);
    if (!in) return 0;
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    constexpr std::size_t header = sizeof kMagic + sizeof(std::uint32_t);
    // The header is 12 bytes, 8 of magic and 4 of format, and at least one byte of binary must
    // follow. Changing the layout calls for a new magic, so that older files are rejected here.
    if (bytes.size() <= header || !std::equal(kMagic, kMagic + sizeof kMagic, bytes.begin())) return 0;
    std::uint32_t format = 0;
    std::copy_n(bytes.begin() + sizeof kMagic, sizeof format, reinterpret_cast<char*>(&format));
    // A format the driver does not list would raise a GL error in glProgramBinary, so it counts as
    // a miss.
    if (std::find(formats_.begin(), formats_.end(), static_cast<int>(format)) == formats_.end()) return 0;
    const GLuint p = glCreateProgram();
    glProgramBinary(p, format, bytes.data() + header, static_cast<GLsizei>(bytes.size() - header));
    GLint ok = 0;
    // glProgramBinary reports a refused binary through the link status, just as a failed link
    // would.
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (ok) return p;
    glDeleteProgram(p);
    return 0;
}

void ProgramCache::keep(unsigned program, const std::filesystem::path& file) const {
    GLint length = 0;
    glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
    if (length <= 0) return;
    std::vector<char> binary(static_cast<std::size_t>(length));
    GLenum format = 0;
    // `length` goes in as the buffer's size and comes back as the bytes actually written, which is
    // what gets saved.
    glGetProgramBinary(program, length, &length, &format, binary.data());
    if (length <= 0) return;
    std::error_code ec;
    // An error here is ignored because the open below then fails, and the stream check gives up
    // quietly.
    std::filesystem::create_directories(folder_, ec);
    // Written aside and renamed, so a game starting meanwhile reads a whole file or none.
    const std::filesystem::path part = file.string() + "." + std::to_string(getpid());
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        const auto f = static_cast<std::uint32_t>(format);
        out.write(kMagic, sizeof kMagic);
        out.write(reinterpret_cast<const char*>(&f), sizeof f);
        out.write(binary.data(), length);
        if (!out) {
            out.close();
            std::filesystem::remove(part, ec);
            return;
        }
    }
    // On POSIX the rename replaces an existing file in one step, so two processes storing the same
    // program do not mix their bytes; the process id keeps their temporary files apart.
    std::filesystem::rename(part, file, ec);
    if (ec) std::filesystem::remove(part, ec);
}

unsigned ProgramCache::build(const std::string& vs, const std::string& fs, const char* name, std::string* error) {
    // The formats are queried on the first build rather than in the constructor, so a cache can be
    // made before the GL context exists.
    if (!folder_.empty() && !asked_) {
        asked_ = true;
        GLint count = 0;
        glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &count);
        formats_.resize(static_cast<std::size_t>(std::max(count, 0)));
        if (count > 0) glGetIntegerv(GL_PROGRAM_BINARY_FORMATS, formats_.data());
    }
    // Without a folder the formats are never asked for and stay empty, so this one test covers
    // both reasons for not storing anything.
    const std::filesystem::path file = formats_.empty() ? std::filesystem::path() : fileFor(vs, fs);
    if (!file.empty())
        if (const unsigned p = load(file)) {
            ++loaded_;
            return p;
        }
    const unsigned p = link(vs.c_str(), fs.c_str(), name, error);
    if (!p) return 0;
    ++compiled_;
    if (!file.empty()) keep(p, file);
    return p;
}

} // namespace dh
