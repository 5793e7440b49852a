/*
 * Declares the table through which the program makes its EGL and OpenGL ES calls, and the macros
 * that send them there. The two entry lists drive it: here they become one function pointer per
 * name, and GlApi.cpp expands them again to fill those pointers with do-nothing functions or with
 * addresses from dlsym. The macros at the end turn a plain library call into a call through Gl().
 * The system headers and the struct must come before those macros, because both need the library
 * names unchanged. A new entry point needs a line in its list and a macro at the end.
 */
#pragma once

// The OpenGL ES 1.1 and EGL entry points the program calls, bound at run time: the libraries
// (libGLESv1_CM.so.1, libEGL.so.1) are opened with dlopen at the first call, so a program that
// never draws neither links nor loads them. Include this header instead of <GLES/gl.h> and
// <EGL/egl.h>: it brings their types and constants, and each call such as glClear(...) below it
// goes through the table. The table's members carry the libraries' names; no symbol of ours does.

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES/gl.h>
#include <GLES/glext.h>

#include <string>

// Every entry point called, without its library's prefix (egl, gl).
#define VASK_EGL_ENTRIES(X)                                                                                  \
    X(BindAPI)                                                                                               \
    X(ChooseConfig)                                                                                          \
    X(CreateContext)                                                                                         \
    X(CreatePbufferSurface)                                                                                  \
    X(DestroyContext)                                                                                        \
    X(DestroySurface)                                                                                        \
    X(GetCurrentContext)                                                                                     \
    X(GetCurrentDisplay)                                                                                     \
    X(GetCurrentSurface)                                                                                     \
    X(GetDisplay)                                                                                            \
    X(GetError)                                                                                              \
    X(GetProcAddress)                                                                                        \
    X(Initialize)                                                                                            \
    X(MakeCurrent)                                                                                           \
    X(QueryContext)                                                                                          \
    X(QuerySurface)                                                                                          \
    X(QueryString)                                                                                           \
    X(SwapBuffers)                                                                                           \
    X(SwapInterval)                                                                                          \
    X(Terminate)

// GetError stands in both lists. They stay apart because each expansion pastes its own prefix,
// giving EglGetError and GlGetError. List order is also lookup order, EGL first, so when several
// names are missing the message gives the earliest.
#define VASK_GLES_ENTRIES(X)                                                                                 \
    X(BindTexture)                                                                                           \
    X(BlendFunc)                                                                                             \
    X(Clear)                                                                                                 \
    X(ClearColor)                                                                                            \
    X(Color4f)                                                                                               \
    X(Color4ub)                                                                                              \
    X(ColorPointer)                                                                                          \
    X(CopyTexSubImage2D)                                                                                     \
    X(DeleteTextures)                                                                                        \
    X(Disable)                                                                                               \
    X(DisableClientState)                                                                                    \
    X(DrawArrays)                                                                                            \
    X(Enable)                                                                                                \
    X(EnableClientState)                                                                                     \
    X(Finish)                                                                                                \
    X(Flush)                                                                                                 \
    X(GenTextures)                                                                                           \
    X(GetBooleanv)                                                                                           \
    X(GetError)                                                                                              \
    X(GetFloatv)                                                                                             \
    X(GetIntegerv)                                                                                           \
    X(GetPointerv)                                                                                           \
    X(GetString)                                                                                             \
    X(IsEnabled)                                                                                             \
    X(IsTexture)                                                                                             \
    X(LoadIdentity)                                                                                          \
    X(MatrixMode)                                                                                            \
    X(Orthof)                                                                                                \
    X(PixelStorei)                                                                                           \
    X(PopMatrix)                                                                                             \
    X(PushMatrix)                                                                                            \
    X(ReadPixels)                                                                                            \
    X(Rotatef)                                                                                               \
    X(Scalef)                                                                                                \
    X(Scissor)                                                                                               \
    X(TexCoordPointer)                                                                                       \
    X(TexEnvf)                                                                                               \
    X(TexImage2D)                                                                                            \
    X(TexParameteri)                                                                                         \
    X(Translatef)                                                                                            \
    X(VertexPointer)                                                                                         \
    X(Viewport)

namespace Vask
{

// The bound entry points: EglX for eglX, GlX for glX. Without both libraries every entry does
// nothing and answers zero (as GL does without a current context), and LoadGl says why.
struct GlEntries
{
// The type comes from the library header's own declaration, so a member cannot differ from it in
// parameters or calling convention. decltype does not evaluate its operand, so naming the function
// here asks nothing of the linker. For BindAPI the line becomes decltype(&::eglBindAPI)
// EglBindAPI;
#define VASK_EGL_ENTRY_MEMBER(name) decltype(&::egl##name) Egl##name;
// The pasted name is scanned for macros again, so the call macros must not be defined yet: with
// glClear already replaced, &::glClear would no longer name the declaration and the struct would
// not compile.
#define VASK_GLES_ENTRY_MEMBER(name) decltype(&::gl##name) Gl##name;
    // These pointers have no initializers. A new GlEntries must have each one written, by
    // MakeInert or by the lookups, before it is handed out.
    VASK_EGL_ENTRIES(VASK_EGL_ENTRY_MEMBER)
    VASK_GLES_ENTRIES(VASK_GLES_ENTRY_MEMBER)
#undef VASK_EGL_ENTRY_MEMBER
#undef VASK_GLES_ENTRY_MEMBER
    bool mLoaded = false; // both libraries open and every entry found
    // Holds the first failure only: when the EGL library cannot be opened, the GLES one is not
    // tried. Empty when mLoaded is true.
    std::string mError;   // why not, when not
};

// The entries of the two libraries, opened by name (they stay open); the process's table comes
// from libEGL.so.1 and libGLESv1_CM.so.1.
GlEntries LoadGlLibraries(const char* eglLibrary, const char* glesLibrary);

// Opens the libraries and fills the process's table once (thread-safe).
const GlEntries& LoadGlEntries();

// The table, bound at the first use.
inline const GlEntries& Gl()
{
    // Bound once, under the language's guard for local statics, so threads that arrive together
    // wait for one load. Later calls test the guard and skip LoadGlEntries. The reference stays
    // valid because it names a static object there.
    static const GlEntries& table = LoadGlEntries();
    return table;
}

// Binds the libraries; false with the reason in error (a library or an entry point missing).
bool LoadGl(std::string* error = nullptr);

} // namespace Vask

// Calls below this point go through the table.
#define eglBindAPI ::Vask::Gl().EglBindAPI
// The macros take no parameters, so they replace the name wherever it appears:
// eglChooseConfig(...) becomes ::Vask::Gl().EglChooseConfig(...), and the bare name gives the
// stored pointer. The leading :: makes them work inside any namespace, but a caller must not write
// ::eglChooseConfig, which would double it.
#define eglChooseConfig ::Vask::Gl().EglChooseConfig
// GlContext::Create does not get this far with inert entries: EglBindAPI answers 0 there, which is
// not EGL_TRUE.
#define eglCreateContext ::Vask::Gl().EglCreateContext
#define eglCreatePbufferSurface ::Vask::Gl().EglCreatePbufferSurface
#define eglDestroyContext ::Vask::Gl().EglDestroyContext
#define eglDestroySurface ::Vask::Gl().EglDestroySurface
#define eglGetCurrentContext ::Vask::Gl().EglGetCurrentContext
#define eglGetCurrentDisplay ::Vask::Gl().EglGetCurrentDisplay
#define eglGetCurrentSurface ::Vask::Gl().EglGetCurrentSurface
// An inert entry answers a null pointer, which is EGL_NO_DISPLAY, so the usual check for a missing
// display also covers missing libraries.
#define eglGetDisplay ::Vask::Gl().EglGetDisplay
// An inert entry answers 0, which is not EGL_SUCCESS (0x3000). Code that compares with EGL_SUCCESS
// sees a failure, and EglErrorText prints 0x0000.
#define eglGetError ::Vask::Gl().EglGetError
// Functions obtained here are called through the caller's own pointer, outside the table, and need
// their own null check.
#define eglGetProcAddress ::Vask::Gl().EglGetProcAddress
// An inert entry answers EGL_FALSE and leaves the version outputs unwritten, so read them only
// after EGL_TRUE.
#define eglInitialize ::Vask::Gl().EglInitialize
// GlContext remembers what it bound in a thread-local pointer. A direct call that changes the
// binding leaves that pointer out of date, and GlContext::MakeCurrent may then return true without
// binding.
#define eglMakeCurrent ::Vask::Gl().EglMakeCurrent
#define eglQueryContext ::Vask::Gl().EglQueryContext
#define eglQuerySurface ::Vask::Gl().EglQuerySurface
// May answer null, as an inert entry does, so test the result before reading it as text.
#define eglQueryString ::Vask::Gl().EglQueryString
#define eglSwapBuffers ::Vask::Gl().EglSwapBuffers
#define eglSwapInterval ::Vask::Gl().EglSwapInterval
// Ending a display does not undo the binding: the libraries stay open and the table's pointers
// remain usable.
#define eglTerminate ::Vask::Gl().EglTerminate
// A gl function left out of these macros still compiles from the system header, but then names the
// library's symbol directly and needs the library at link time.
#define glBindTexture ::Vask::Gl().GlBindTexture
#define glBlendFunc ::Vask::Gl().GlBlendFunc
// An inert entry without a result gives no sign that nothing was drawn; LoadGl is the way to find
// out.
#define glClear ::Vask::Gl().GlClear
#define glClearColor ::Vask::Gl().GlClearColor
#define glColor4f ::Vask::Gl().GlColor4f
#define glColor4ub ::Vask::Gl().GlColor4ub
#define glColorPointer ::Vask::Gl().GlColorPointer
#define glCopyTexSubImage2D ::Vask::Gl().GlCopyTexSubImage2D
#define glDeleteTextures ::Vask::Gl().GlDeleteTextures
#define glDisable ::Vask::Gl().GlDisable
#define glDisableClientState ::Vask::Gl().GlDisableClientState
#define glDrawArrays ::Vask::Gl().GlDrawArrays
#define glEnable ::Vask::Gl().GlEnable
#define glEnableClientState ::Vask::Gl().GlEnableClientState
#define glFinish ::Vask::Gl().GlFinish
#define glFlush ::Vask::Gl().GlFlush
// An inert entry does not write the array of names, so an array filled with zeros beforehand still
// reads as no textures.
#define glGenTextures ::Vask::Gl().GlGenTextures
#define glGetBooleanv ::Vask::Gl().GlGetBooleanv
// Here the inert answer 0 is GL_NO_ERROR, unlike with eglGetError, so a loop that drains errors
// ends at once.
#define glGetError ::Vask::Gl().GlGetError
#define glGetFloatv ::Vask::Gl().GlGetFloatv
// An inert entry leaves the output as it was, like the other Get...v calls: a variable set to 0
// beforehand stays 0, an unset one stays unset.
#define glGetIntegerv ::Vask::Gl().GlGetIntegerv
#define glGetPointerv ::Vask::Gl().GlGetPointerv
// Answers null when inert, so check it before building a std::string from it.
#define glGetString ::Vask::Gl().GlGetString
#define glIsEnabled ::Vask::Gl().GlIsEnabled
#define glIsTexture ::Vask::Gl().GlIsTexture
#define glLoadIdentity ::Vask::Gl().GlLoadIdentity
// The table is shared by all threads, but the state these calls change, such as the matrix mode,
// belongs to the context current on the calling thread.
#define glMatrixMode ::Vask::Gl().GlMatrixMode
#define glOrthof ::Vask::Gl().GlOrthof
#define glPixelStorei ::Vask::Gl().GlPixelStorei
#define glPopMatrix ::Vask::Gl().GlPopMatrix
#define glPushMatrix ::Vask::Gl().GlPushMatrix
// An inert entry leaves the pixel buffer untouched, so its old contents must not be taken for a
// picture.
#define glReadPixels ::Vask::Gl().GlReadPixels
#define glRotatef ::Vask::Gl().GlRotatef
#define glScalef ::Vask::Gl().GlScalef
#define glScissor ::Vask::Gl().GlScissor
#define glTexCoordPointer ::Vask::Gl().GlTexCoordPointer
#define glTexEnvf ::Vask::Gl().GlTexEnvf
#define glTexImage2D ::Vask::Gl().GlTexImage2D
#define glTexParameteri ::Vask::Gl().GlTexParameteri
#define glTranslatef ::Vask::Gl().GlTranslatef
// The table copies no vertices. Client memory given here must stay alive until the draw calls that
// read it have returned.
#define glVertexPointer ::Vask::Gl().GlVertexPointer
// The macros hold for the rest of each file that includes this header, so a method named exactly
// like a library function would be rewritten too. The table's members escape this by their capital
// first letter.
#define glViewport ::Vask::Gl().GlViewport
