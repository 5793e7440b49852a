#include "platform/host/GlApi.h"

#include <dlfcn.h>

namespace Vask
{

namespace
{

constexpr const char* kEglLibrary = "libEGL.so.1";
constexpr const char* kGlesLibrary = "libGLESv1_CM.so.1";

// An entry that does nothing and answers zero (a null pointer, EGL_FALSE, no error).
template <typename F> struct Inert;
template <typename R, typename... A> struct Inert<R (*)(A...)>
{
    static R Call(A...) { return R(); }
};

void MakeInert(GlEntries& table)
{
#define VASK_EGL_INERT(name) table.Egl##name = &Inert<decltype(table.Egl##name)>::Call;
#define VASK_GLES_INERT(name) table.Gl##name = &Inert<decltype(table.Gl##name)>::Call;
    VASK_EGL_ENTRIES(VASK_EGL_INERT)
    VASK_GLES_ENTRIES(VASK_GLES_INERT)
#undef VASK_EGL_INERT
#undef VASK_GLES_INERT
}

// The library's handle; null with the reason in error. Never closed: the driver it loads keeps
// state until the process ends (and a library the window system opened is the same handle).
void* Open(const char* name, std::string& error)
{
    void* handle = dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr)
    {
        const char* why = dlerror();
        error = std::string("cannot load ") + name +
                " (OpenGL ES 1.1 and EGL are needed to draw): " + (why != nullptr ? why : "not found");
    }
    return handle;
}

// Looks name up in the library; on a miss the reason goes to error, the first one only.
template <typename F>
void Find(void* library, const char* libraryName, const char* name, F& entry, std::string& error)
{
    entry = reinterpret_cast<F>(dlsym(library, name));
    if (entry == nullptr && error.empty())
        error = std::string(libraryName) + " has no " + name;
}

} // namespace

GlEntries LoadGlLibraries(const char* eglLibrary, const char* glesLibrary)
{
    GlEntries table;
    MakeInert(table);
    std::string error;
    void* egl = Open(eglLibrary, error);
    void* gles = egl != nullptr ? Open(glesLibrary, error) : nullptr;
    if (egl == nullptr || gles == nullptr)
    {
        table.mError = error;
        return table;
    }
    GlEntries found;
#define VASK_GL_FIND_EGL(name) Find(egl, eglLibrary, "egl" #name, found.Egl##name, error);
#define VASK_GL_FIND_GLES(name) Find(gles, glesLibrary, "gl" #name, found.Gl##name, error);
    VASK_EGL_ENTRIES(VASK_GL_FIND_EGL)
    VASK_GLES_ENTRIES(VASK_GL_FIND_GLES)
#undef VASK_GL_FIND_EGL
#undef VASK_GL_FIND_GLES
    if (!error.empty())
    {
        table.mError = error;
        return table;
    }
    found.mLoaded = true;
    return found;
}

const GlEntries& LoadGlEntries()
{
    static const GlEntries table = LoadGlLibraries(kEglLibrary, kGlesLibrary);
    return table;
}

bool LoadGl(std::string* error)
{
    const GlEntries& table = Gl();
    if (!table.mLoaded && error != nullptr)
        *error = table.mError;
    return table.mLoaded;
}

} // namespace Vask
