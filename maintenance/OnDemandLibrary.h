#pragma once

#include <QLibrary>

#include <optional>

// A system library the planner needs only while updating (archives, signatures): opened on
// first use instead of at every start, where mapping it and binding its symbols cost memory
// and time. QLibrary never unloads on destruction, so resolved functions stay valid.
namespace OnDemandLibrary {

// Fills `function` with the library's symbol of that name; false when it has none.
template <typename Function> bool resolve(QLibrary &library, const char *symbol, Function &function)
{
    function = reinterpret_cast<Function>(library.resolve(symbol));
    return function != nullptr;
}

// The functions of lib<name>.so.<major>, resolved once by `resolveAll`; null when the library
// or any of them is missing.
template <typename Functions>
const Functions *load(const char *name, int major, bool (*resolveAll)(QLibrary &, Functions &))
{
    static const std::optional<Functions> loaded = [&]() -> std::optional<Functions> {
        QLibrary library(QString::fromLatin1(name), major);
        Functions functions;
        if (!library.load() || !resolveAll(library, functions))
            return std::nullopt;
        return functions;
    }();
    return loaded ? &*loaded : nullptr;
}

} // namespace OnDemandLibrary

// For a table of functions X(name): a member of the function's own type, and its resolution.
#define TANDRY_DECLARE_FUNCTION(name) decltype(&::name) name = nullptr;
#define TANDRY_RESOLVE_FUNCTION(name) &&OnDemandLibrary::resolve(library, #name, functions.name)
