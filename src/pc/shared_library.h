#pragma once
// A shared library of an optional back end (the sound device, the archive formats, the
// optical drives), loaded by its versioned name the first time the back end is used instead
// of at every start. Where it is not installed, or lacks a function the program takes from
// it, the back end stands aside as in a build without it.
//
// A back end lists the functions it calls and binds them in one go:
//
//   #define SOUND_FUNCTIONS(F) F(snd_pcm_open) F(snd_pcm_close)
//   struct Sound { SOUND_FUNCTIONS(CDARCHIV_FUNCTION_POINTER) };
//   const Sound* sound() {
//       static const auto bound = pc::bindLibrary<Sound>("libasound.so.2", [](const pc::SharedLibrary& library, Sound& functions) {
//           return true SOUND_FUNCTIONS(CDARCHIV_BIND_FUNCTION);
//       });
//       return bound ? &*bound : nullptr;
//   }
//
// and calls sound()->snd_pcm_open(...).

#include <optional>

namespace pc {

class SharedLibrary {
public:
    explicit SharedLibrary(const char* soname);
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;
    ~SharedLibrary();

    bool loaded() const { return handle_ != nullptr; }

    // Points `function` at the library's function `name`; false when it has none.
    template <typename Function>
    bool bind(Function*& function, const char* name) const {
        function = reinterpret_cast<Function*>(symbol(name));
        return function != nullptr;
    }

private:
    void* symbol(const char* name) const;

    void* handle_;
};

// The functions of the library `soname` as `bindAll` takes them, loaded once for the whole
// run; nothing when the library or one of them is missing. The library stays loaded.
template <typename Functions, typename BindAll>
std::optional<Functions> bindLibrary(const char* soname, BindAll bindAll) {
    static const SharedLibrary library(soname);
    Functions functions{};
    if (!library.loaded() || !bindAll(library, functions)) return std::nullopt;
    return functions;
}

}  // namespace pc

// A member pointing at the library function `name`, of that function's own type.
#define CDARCHIV_FUNCTION_POINTER(name) decltype(&::name) name = nullptr;
// Within bindAll: binds the member `name` of `functions` (an expression continued by &&).
#define CDARCHIV_BIND_FUNCTION(name) &&library.bind(functions.name, #name)
