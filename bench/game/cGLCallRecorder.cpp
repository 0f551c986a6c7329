// cGLCallRecorder: libepoxy's entry points taken over, calls kept with copies of their memory, played back.
#include "cGLCallRecorder.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstring>
#include <memory>
#include <type_traits>
#include <utility>

namespace
{
// The recorder keeping calls, while one does.
cGLCallRecorder* taking = nullptr;

// The driver's own function behind one of libepoxy's entry points.
template <typename Fn, Fn* Slot>
struct Driver
{
    // Keyed by both the function type and the entry point's address, so two entry points with the
    // same signature keep separate driver functions; Install fills it and the hooks read it.
    static inline Fn function = nullptr;
};
// Names the stored driver function for a given entry point variable; QORN_DRIVER adds libepoxy's
// epoxy_ prefix to a GL name.
#define QORN_SLOT_DRIVER(slot) Driver<decltype(slot), &slot>::function
#define QORN_DRIVER(name) QORN_SLOT_DRIVER(epoxy_##name)

// The stand-in for an entry point whose arguments are all values: kept as they are, or passed over.
template <typename Fn, Fn* Slot, bool Kept>
struct Hook;
// The partial specialisation splits the function pointer type into return type and arguments; Slot
// is the address of libepoxy's pointer variable.
template <typename R, typename... A, R (**Slot)(A...), bool Kept>
struct Hook<R (*)(A...), Slot, Kept>
{
    static R Call(A... arguments)
    {
        R (*const driver)(A...) = Driver<R (*)(A...), Slot>::function;
        // A kept call stores a lambda holding the driver pointer and copies of the argument
        // values.
        if (taking && Kept)
            taking->Keep([driver, arguments...] { driver(arguments...); });
        else if (taking)
            taking->PassOver();
        // The driver is called in every case, so the program runs the same whether or not anything
        // is recorded; return with a void call is valid for void R.
        return driver(arguments...);
    }
};

// A copy of memory a call reads, shared by the copies of the kept call.
std::shared_ptr<const std::vector<uint8_t>> CopyOf(const void* data, size_t bytes)
{
    // make_shared gives a zero-filled vector of the requested size; the shared pointer lets every
    // copy of the kept std::function use one buffer.
    auto copy = std::make_shared<std::vector<uint8_t>>(bytes);
    // With a null source or zero bytes nothing is copied, so the buffer stays zero-filled at the
    // size asked for.
    if (data && bytes)
        std::memcpy(copy->data(), data, bytes);
    // Dereferences taking, so this may be called only while a recorder is taking calls; every
    // caller checks taking first.
    taking->CountData(bytes);
    return copy;
}

size_t TexelBytes(GLenum format, GLenum type)
{
    // GL_RED counts as 1 channel, GL_RGB and GL_BGR as 3, and any other format as 4.
    const size_t channels = format == GL_RED ? 1 : format == GL_RGB || format == GL_BGR ? 3 : 4;
    // Any type other than GL_UNSIGNED_BYTE is counted at 4 bytes a channel: GL_RGBA with GL_FLOAT
    // gives 16 bytes.
    return type == GL_UNSIGNED_BYTE ? channels : channels * 4;
}

// The pixels of a texture upload: the engine sends whole rows, one byte aligned.
size_t PixelBytes(GLsizei width, GLsizei height, GLenum format, GLenum type)
{
    // Example: 256 x 128 GL_RGBA unsigned bytes gives 256 * 128 * 4 = 131072 bytes.
    return size_t(width) * size_t(height) * TexelBytes(format, type);
}

void DrawElementsBaseVertex(GLenum mode, GLsizei count, GLenum type, const void* indices, GLint baseVertex)
{
    auto* const driver = QORN_DRIVER(glDrawElementsBaseVertex);
    if (taking)
    {
        taking->CountDraw();
        // Draws are counted, and the indices pointer is kept as a value, not copied.
        taking->Keep([=] { driver(mode, count, type, indices, baseVertex); });
    }
    driver(mode, count, type, indices, baseVertex);
}

void BufferData(GLenum target, GLsizeiptr size, const void* data, GLenum usage)
{
    auto* const driver = QORN_DRIVER(glBufferData);
    if (taking)
    {
        // With null data the call only sizes the buffer, so it is kept with nullptr and no copy is
        // made or counted.
        auto copy = data ? CopyOf(data, size_t(size)) : nullptr;
        taking->Keep([=] { driver(target, size, copy ? copy->data() : nullptr, usage); });
    }
    driver(target, size, data, usage);
}

void BufferSubData(GLenum target, GLintptr offset, GLsizeiptr size, const void* data)
{
    auto* const driver = QORN_DRIVER(glBufferSubData);
    if (taking)
    {
        // The source range is always copied; its size is what CountData adds.
        auto copy = CopyOf(data, size_t(size));
        taking->Keep([=] { driver(target, offset, size, copy->data()); });
    }
    driver(target, offset, size, data);
}

// Without pixels the call gives a new texture its storage, which a playback must not take away again.
void TexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height, GLint border,
                GLenum format, GLenum type, const void* pixels)
{
    auto* const driver = QORN_DRIVER(glTexImage2D);
    // Counted as passed over, yet still forwarded to the driver below.
    if (taking && !pixels)
        taking->PassOver();
    else if (taking)
    {
        // The copy's size comes from PixelBytes, and so does the amount added to the data count.
        auto copy = CopyOf(pixels, PixelBytes(width, height, format, type));
        taking->Keep(
            [=]
            { driver(target, level, internalFormat, width, height, border, format, type, copy->data()); });
    }
    driver(target, level, internalFormat, width, height, border, format, type, pixels);
}

void TexSubImage2D(GLenum target, GLint level, GLint x, GLint y, GLsizei width, GLsizei height, GLenum format,
                   GLenum type, const void* pixels)
{
    auto* const driver = QORN_DRIVER(glTexSubImage2D);
    if (taking)
    {
        auto copy = CopyOf(pixels, PixelBytes(width, height, format, type));
        taking->Keep([=] { driver(target, level, x, y, width, height, format, type, copy->data()); });
    }
    driver(target, level, x, y, width, height, format, type, pixels);
}

void TexParameteriv(GLenum target, GLenum name, const GLint* values)
{
    auto* const driver = QORN_DRIVER(glTexParameteriv);
    if (taking)
    {
        // The engine sets only the four-valued swizzle this way.
        auto copy = CopyOf(values, 4 * sizeof(GLint));
        // The copy's bytes are read back as the four GLint values.
        taking->Keep([=] { driver(target, name, reinterpret_cast<const GLint*>(copy->data())); });
    }
    driver(target, name, values);
}

// Uniform arrays: Width values of T per element, kept with a copy of the values.
template <typename T, size_t Width, void (**Slot)(GLint, GLsizei, const T*)>
void UniformVector(GLint location, GLsizei count, const T* values)
{
    // remove_pointer_t turns the address of libepoxy's variable back into the function pointer
    // type, which matches the Driver key that QORN_SLOT_DRIVER uses, so this reads the same driver
    // that Install stored.
    auto* const driver = Driver<std::remove_pointer_t<decltype(Slot)>, Slot>::function;
    if (taking)
    {
        // Example: glUniform4fv with count 3 copies 3 * 4 * 4 = 48 bytes.
        auto copy = CopyOf(values, size_t(count) * Width * sizeof(T));
        taking->Keep([=] { driver(location, count, reinterpret_cast<const T*>(copy->data())); });
    }
    driver(location, count, values);
}

// Uniform matrices: Width floats per matrix.
template <size_t Width, void (**Slot)(GLint, GLsizei, GLboolean, const GLfloat*)>
void UniformMatrix(GLint location, GLsizei count, GLboolean transpose, const GLfloat* values)
{
    auto* const driver = Driver<std::remove_pointer_t<decltype(Slot)>, Slot>::function;
    if (taking)
    {
        // Example: glUniformMatrix4fv with count 2 copies 2 * 16 * 4 = 128 bytes.
        auto copy = CopyOf(values, size_t(count) * Width * sizeof(GLfloat));
        taking->Keep([=]
                     { driver(location, count, transpose, reinterpret_cast<const GLfloat*>(copy->data())); });
    }
    driver(location, count, transpose, values);
}

// Puts hook in the entry point, the driver's function behind it; how to undo it goes on restore.
template <typename Fn>
bool Install(Fn* slot, Fn& driver, Fn hook, const char* name, std::vector<std::function<void()>>& restore)
{
    // When SDL has no function for the name, the result is false before the slot is touched, so
    // there is nothing of this one to undo.
    driver = reinterpret_cast<Fn>(SDL_GL_GetProcAddress(name));
    if (!driver)
        return false;
    // The value libepoxy held is saved so that the undo can put it back.
    const Fn saved = *slot;
    *slot = hook;
    // Undos pile up in install order; Detach runs them in reverse.
    restore.push_back([slot, saved] { *slot = saved; });
    return true;
}
} // namespace

// The macros take GL's names, which libepoxy's header defines as the names of its entry points.
#define QORN_HOOK(slot, name, hook) Install(&slot, QORN_SLOT_DRIVER(slot), hook, name, restore)
// Installs one of the hand-written hooks above; QORN_KEEP and QORN_PASS install Hook's Call,
// keeping or passing over calls.
#define QORN_INSTALL(name, hook) QORN_HOOK(epoxy_##name, #name, hook)
#define QORN_KEEP(name)                                                                                      \
    QORN_HOOK(epoxy_##name, #name, (&Hook<decltype(epoxy_##name), &epoxy_##name, true>::Call))
#define QORN_PASS(name)                                                                                      \
    QORN_HOOK(epoxy_##name, #name, (&Hook<decltype(epoxy_##name), &epoxy_##name, false>::Call))

cGLCallRecorder::~cGLCallRecorder()
{
    // Detaching on destruction gives libepoxy its entry points back.
    Detach();
}

bool cGLCallRecorder::Attach()
{
    // Returns true at once when already attached, so a second Attach does not hook the hooks.
    if (!restore.empty())
        return true;
    // State, binding and drawing: kept.
    const bool states =
        QORN_KEEP(glActiveTexture) && QORN_KEEP(glBindBuffer) && QORN_KEEP(glBindFramebuffer) &&
        QORN_KEEP(glBindRenderbuffer) && QORN_KEEP(glBindSampler) && QORN_KEEP(glBindTexture) &&
        QORN_KEEP(glBindVertexArray) && QORN_KEEP(glBlendColor) && QORN_KEEP(glBlendEquation) &&
        QORN_KEEP(glBlendFunc) && QORN_KEEP(glBlitFramebuffer) && QORN_KEEP(glClear) &&
        QORN_KEEP(glClearColor) && QORN_KEEP(glClearDepth) && QORN_KEEP(glColorMask) &&
        QORN_KEEP(glCullFace) && QORN_KEEP(glDepthFunc) && QORN_KEEP(glDepthMask) &&
        QORN_KEEP(glDepthRange) && QORN_KEEP(glDisable) && QORN_KEEP(glDisableVertexAttribArray) &&
        QORN_KEEP(glEnable) && QORN_KEEP(glEnableVertexAttribArray) && QORN_KEEP(glFrontFace) &&
        QORN_KEEP(glGenerateMipmap) && QORN_KEEP(glPixelStorei) && QORN_KEEP(glPolygonMode) &&
        QORN_KEEP(glReadBuffer) && QORN_KEEP(glSamplerParameteri) && QORN_KEEP(glScissor) &&
        QORN_KEEP(glTexParameteri) && QORN_KEEP(glUseProgram) && QORN_KEEP(glVertexAttrib2f) &&
        QORN_KEEP(glVertexAttrib3f) && QORN_KEEP(glVertexAttrib4f) && QORN_KEEP(glVertexAttribPointer) &&
        QORN_KEEP(glViewport);
    // Calls that read memory: kept with a copy of it.
    const bool data =
        states && QORN_INSTALL(glDrawElementsBaseVertex, &DrawElementsBaseVertex) &&
        QORN_INSTALL(glBufferData, &BufferData) && QORN_INSTALL(glBufferSubData, &BufferSubData) &&
        QORN_INSTALL(glTexImage2D, &TexImage2D) && QORN_INSTALL(glTexSubImage2D, &TexSubImage2D) &&
        QORN_INSTALL(glTexParameteriv, &TexParameteriv) &&
        QORN_INSTALL(glUniform1iv, (&UniformVector<GLint, 1, &epoxy_glUniform1iv>)) &&
        QORN_INSTALL(glUniform1fv, (&UniformVector<GLfloat, 1, &epoxy_glUniform1fv>)) &&
        QORN_INSTALL(glUniform3fv, (&UniformVector<GLfloat, 3, &epoxy_glUniform3fv>)) &&
        QORN_INSTALL(glUniform4fv, (&UniformVector<GLfloat, 4, &epoxy_glUniform4fv>)) &&
        QORN_INSTALL(glUniformMatrix3fv, (&UniformMatrix<9, &epoxy_glUniformMatrix3fv>)) &&
        QORN_INSTALL(glUniformMatrix4fv, (&UniformMatrix<16, &epoxy_glUniformMatrix4fv>));
    // Making, deleting and asking about objects, and reading pixels back: passed over.
    const bool objects =
        data && QORN_PASS(glAttachShader) && QORN_PASS(glCheckFramebufferStatus) &&
        QORN_PASS(glCompileShader) && QORN_PASS(glCreateProgram) && QORN_PASS(glCreateShader) &&
        QORN_PASS(glDeleteBuffers) && QORN_PASS(glDeleteFramebuffers) && QORN_PASS(glDeleteProgram) &&
        QORN_PASS(glDeleteRenderbuffers) && QORN_PASS(glDeleteSamplers) && QORN_PASS(glDeleteShader) &&
        QORN_PASS(glDeleteTextures) && QORN_PASS(glDeleteVertexArrays) &&
        QORN_PASS(glFramebufferRenderbuffer) && QORN_PASS(glFramebufferTexture2D) &&
        QORN_PASS(glGenBuffers) && QORN_PASS(glGenFramebuffers) && QORN_PASS(glGenRenderbuffers) &&
        QORN_PASS(glGenSamplers) && QORN_PASS(glGenTextures) && QORN_PASS(glGenVertexArrays) &&
        QORN_PASS(glGetIntegerv) && QORN_PASS(glGetProgramInfoLog) && QORN_PASS(glGetProgramiv) &&
        QORN_PASS(glGetShaderInfoLog) && QORN_PASS(glGetShaderiv) && QORN_PASS(glGetUniformLocation) &&
        QORN_PASS(glLinkProgram) && QORN_PASS(glReadPixels) && QORN_PASS(glRenderbufferStorage) &&
        QORN_PASS(glShaderSource);
    // The && chains stop at the first failure, so only the functions installed before it are on
    // restore, and Detach puts exactly those back.
    if (!objects)
        Detach();
    return objects;
}

void cGLCallRecorder::Detach()
{
    // Stop comes first, so the global pointer is cleared before any entry point is put back.
    Stop();
    // Reverse order leaves each entry point with the value it had before the first install.
    for (auto undo = restore.rbegin(); undo != restore.rend(); ++undo)
        (*undo)();
    restore.clear();
}

void cGLCallRecorder::Start()
{
    // Recording starts with no calls and every counter at zero.
    calls.clear();
    passedOver = draws = dataBytes = 0;
    // One global pointer: when another recorder starts, it takes over from this one.
    taking = this;
}

void cGLCallRecorder::Stop()
{
    // Cleared only when this recorder is the one taking, so a stray Stop leaves another recorder's
    // recording running.
    if (taking == this)
        taking = nullptr;
}

void cGLCallRecorder::Play() const
{
    // The kept lambdas call the driver functions directly, not libepoxy's entry points, so playing
    // while attached and taking adds nothing to calls.
    for (const std::function<void()>& call : calls)
        call();
}
