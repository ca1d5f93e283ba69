/*
 * Builds shader programs, vertex buffers, textures and framebuffers in constructors and deletes
 * them in destructors, with the name 0 marking an owner that holds nothing. A mesh records its
 * vertex layout once in a vertex array object, and upload() can then refill the buffers without
 * touching that layout. Shader and framebuffer errors go to the log and are not thrown, so a
 * caller learns of a failed program from its zero id.
 */
#include "render/gl/gl_objects.h"

#include <cstddef>
#include <vector>

#include "platform/log.h"

namespace cc::render {

namespace {

// Returns 0 on failure, with the shader object already deleted; otherwise the caller owns the
// result and must delete it.
GLuint compile(std::string_view program, GLenum kind, const char* source) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        logError(std::string("shader ") + std::string(program) +
                 (kind == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") + ": " + log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

ShaderProgram::ShaderProgram(std::string_view name, const char* vs, const char* fs) {
    const GLuint v = compile(name, GL_VERTEX_SHADER, vs);
    const GLuint f = compile(name, GL_FRAGMENT_SHADER, fs);
    // Both stages are compiled before this test, so one run logs the errors of both. Without both
    // of them id_ stays 0.
    if (v && f) {
        id_ = glCreateProgram();
        glAttachShader(id_, v);
        glAttachShader(id_, f);
        glLinkProgram(id_);
        GLint ok = 0;
        glGetProgramiv(id_, GL_LINK_STATUS, &ok);
        if (!ok) {
            char log[2048];
            glGetProgramInfoLog(id_, sizeof log, nullptr, log);
            logError(std::string("shader ") + std::string(name) + " (link): " + log);
            // Zeroing the id makes valid() false and keeps the destructor from deleting the
            // program again.
            glDeleteProgram(id_);
            id_ = 0;
        }
    }
    // A shader still attached to a program is just marked here; GL frees it when the program goes.
    if (v) glDeleteShader(v);
    if (f) glDeleteShader(f);
}

ShaderProgram::~ShaderProgram() {
    if (id_) glDeleteProgram(id_);
}

GpuMesh::GpuMesh(const MeshData& data) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ebo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // The element buffer binding is stored in the bound vertex array, so this must follow
    // glBindVertexArray. The array buffer is captured by each glVertexAttribPointer call instead.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
    const auto stride = GLsizei(sizeof(Vertex));
    auto attribute = [&](GLuint index, GLint components, std::size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, components, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offset));
    };
    attribute(0, 3, offsetof(Vertex, position));
    attribute(1, 3, offsetof(Vertex, normal));
    attribute(2, 2, offsetof(Vertex, uv));
    attribute(3, 4, offsetof(Vertex, tint));
    glBindVertexArray(0);
    upload(data);
}

// Binding the vertex array brings its element buffer back, but the array buffer is not part of
// that state and needs its own bind. The buffers keep their names when glBufferData resizes them,
// so the attribute pointers stay valid.
void GpuMesh::upload(const MeshData& data) {
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.vertices.size() * sizeof(Vertex)),
                 data.vertices.data(), GL_DYNAMIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(data.indices.size() * sizeof(std::uint32_t)),
                 data.indices.data(), GL_DYNAMIC_DRAW);
    glBindVertexArray(0);
    // An empty mesh leaves 0 here, and both draw calls then return early.
    count_ = GLsizei(data.indices.size());
}

GpuMesh::~GpuMesh() {
    if (ebo_) glDeleteBuffers(1, &ebo_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

void GpuMesh::draw() const {
    if (!count_) return;
    glBindVertexArray(vao_);
    glDrawElements(GL_TRIANGLES, count_, GL_UNSIGNED_INT, nullptr);
}

void GpuMesh::drawInstanced(GLuint instances, std::size_t offset, GLsizei count) const {
    if (!count_ || count <= 0) return;
    glBindVertexArray(vao_);
    // The pointers set below capture this buffer for attributes 4 to 12, while 0 to 3 go on
    // reading the mesh's own vertices. They are set on every call because buffer and offset can
    // change.
    glBindBuffer(GL_ARRAY_BUFFER, instances);
    const auto stride = GLsizei(sizeof(Instance));
    auto attribute = [&](GLuint index, GLint components, std::size_t field) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, components, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offset + field));
        // A divisor of 1 moves the attribute on once per copy instead of once per vertex.
        glVertexAttribDivisor(index, 1);
    };
    // A matrix attribute takes one location per column: the model's columns start at bytes 0, 16,
    // 32 and 48 of the record, the normal matrix's at 0, 12 and 24 from its own start.
    for (GLuint c = 0; c < 4; ++c)
        attribute(4 + c, 4, offsetof(Instance, model) + c * 4 * sizeof(float));
    for (GLuint c = 0; c < 3; ++c)
        attribute(8 + c, 3, offsetof(Instance, normalMatrix) + c * 3 * sizeof(float));
    attribute(11, 4, offsetof(Instance, color));
    attribute(12, 4, offsetof(Instance, uvTransform));
    glDrawElementsInstanced(GL_TRIANGLES, count_, GL_UNSIGNED_INT, nullptr, count);
    // A plain draw of this mesh must not read past a later, smaller instance buffer.
    for (GLuint index = 4; index <= 12; ++index) glDisableVertexAttribArray(index);
}

GpuTexture::GpuTexture(const TextureData& data) {
    glGenTextures(1, &id_);
    glBindTexture(GL_TEXTURE_2D, id_);
    // Rows are read without padding. This is context state and stays set after the constructor.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, data.width, data.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 data.rgba.data());
    // Must follow the upload, since the smaller levels are computed from level 0; the minifying
    // filter below needs them.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glBindTexture(GL_TEXTURE_2D, 0);
}

GpuTexture::~GpuTexture() {
    if (id_) glDeleteTextures(1, &id_);
}

RenderTexture::RenderTexture(int width, int height) : width_(width), height_(height) {
    glGenTextures(1, &color_);
    glBindTexture(GL_TEXTURE_2D, color_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // There are no mipmaps here, and GL's default minifying filter would need them for the texture
    // to be complete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        logError("render texture framebuffer is incomplete");
    // This binds the default framebuffer, not the one bound before, so a caller in the middle of a
    // pass must bind its target again.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

RenderTexture::~RenderTexture() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    if (color_) glDeleteTextures(1, &color_);
}

ShadowMap::ShadowMap(int size) : size_(size) {
    glGenTextures(1, &depth_);
    glBindTexture(GL_TEXTURE_2D, depth_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
                 GL_FLOAT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Outside the map nothing is in shadow: its edge texels are kept clear
    // (see SceneRenderer), and clamping to them costs a software renderer
    // less per lookup than a border colour.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // A lookup now yields a comparison, not a depth: 1 where the reference is at most the stored
    // depth. A point at 0.40 behind a stored 0.35 gives 0.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
    // With no colour attachment, drawing and reading colour are switched off; both settings belong
    // to this framebuffer.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        logError("shadow map framebuffer is incomplete");
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

ShadowMap::~ShadowMap() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (depth_) glDeleteTextures(1, &depth_);
}

}  // namespace cc::render
