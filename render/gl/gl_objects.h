#pragma once
// Small owners of GL objects. All need a current GL context, for creation and
// destruction alike.
#include <string>
#include <string_view>
#include <utility>

#include "render/gl/gl.h"
#include "render/gl/mesh_data.h"
#include "render/gl/texture_data.h"

namespace cc::render {

// A linked vertex + fragment program; invalid (id 0) after a compile or link
// error, which is logged with the program's name.
class ShaderProgram {
  public:
    ShaderProgram() = default;
    ShaderProgram(std::string_view name, const char* vertexSource, const char* fragmentSource);
    ~ShaderProgram();
    ShaderProgram(ShaderProgram&& o) noexcept : id_(std::exchange(o.id_, 0)) {}
    ShaderProgram& operator=(ShaderProgram&& o) noexcept {
        std::swap(id_, o.id_);
        return *this;
    }

    GLuint id() const { return id_; }
    bool valid() const { return id_ != 0; }
    GLint uniform(const char* name) const { return glGetUniformLocation(id_, name); }

  private:
    GLuint id_ = 0;
};

// What an instanced draw takes per copy of a mesh (attributes 4..12): the
// model matrix, its normal matrix, the colour and the texture's scale and offset.
struct Instance {
    float model[16];
    float normalMatrix[9];
    float color[4];
    float uvTransform[4];  // scale xy, offset zw
};

// Vertices in the layout of Vertex (attributes 0..3) with 32-bit indices.
class GpuMesh {
  public:
    GpuMesh() = default;
    explicit GpuMesh(const MeshData& data);
    ~GpuMesh();
    GpuMesh(GpuMesh&& o) noexcept { *this = std::move(o); }
    GpuMesh& operator=(GpuMesh&& o) noexcept {
        std::swap(vao_, o.vao_);
        std::swap(vbo_, o.vbo_);
        std::swap(ebo_, o.ebo_);
        std::swap(count_, o.count_);
        return *this;
    }

    // Replaces the contents (for meshes rebuilt every frame, such as lines).
    void upload(const MeshData& data);
    void draw() const;
    // `count` copies, whose Instance records start `offset` bytes into `instances`.
    void drawInstanced(GLuint instances, std::size_t offset, GLsizei count) const;
    GLsizei indexCount() const { return count_; }

  private:
    GLuint vao_ = 0, vbo_ = 0, ebo_ = 0;
    GLsizei count_ = 0;
};

class GpuTexture {
  public:
    GpuTexture() = default;
    explicit GpuTexture(const TextureData& data);  // repeating, mipmapped
    ~GpuTexture();
    GpuTexture(GpuTexture&& o) noexcept : id_(std::exchange(o.id_, 0)) {}
    GpuTexture& operator=(GpuTexture&& o) noexcept {
        std::swap(id_, o.id_);
        return *this;
    }
    GLuint id() const { return id_; }

  private:
    GLuint id_ = 0;
};

// A colour texture with a depth buffer to draw a camera into.
class RenderTexture {
  public:
    RenderTexture() = default;
    RenderTexture(int width, int height);
    ~RenderTexture();
    RenderTexture(RenderTexture&& o) noexcept { *this = std::move(o); }
    RenderTexture& operator=(RenderTexture&& o) noexcept {
        std::swap(fbo_, o.fbo_);
        std::swap(color_, o.color_);
        std::swap(depth_, o.depth_);
        std::swap(width_, o.width_);
        std::swap(height_, o.height_);
        return *this;
    }
    GLuint framebuffer() const { return fbo_; }
    GLuint texture() const { return color_; }
    int width() const { return width_; }
    int height() const { return height_; }

  private:
    GLuint fbo_ = 0, color_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0;
};

// A depth-only texture compared in the shader (sampler2DShadow).
class ShadowMap {
  public:
    ShadowMap() = default;
    explicit ShadowMap(int size);
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;
    GLuint framebuffer() const { return fbo_; }
    GLuint texture() const { return depth_; }
    int size() const { return size_; }

  private:
    GLuint fbo_ = 0, depth_ = 0;
    int size_ = 0;
};

}  // namespace cc::render
