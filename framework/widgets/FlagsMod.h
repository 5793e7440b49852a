#pragma once

namespace Vask
{

// What a widget may do during a traversal.
enum WidgetFlags
{
    WIDGET_UPDATE = 0x01,      // its own Update and UpdateF run
    WIDGET_MARK_DIRTY = 0x02,  // marked dirty at each update pass
    WIDGET_DRAW = 0x04,        // its own Draw runs
    WIDGET_CLIP = 0x08,        // drawing is clipped to its rectangle when it asks for clipping
    WIDGET_ALLOW_MOUSE = 0x10, // it and its subtree can be hit by a touch
    WIDGET_ALLOW_FOCUS = 0x20, // it may keep the keyboard focus
};

// A change to a flag set: bits to add and bits to remove; removal wins.
struct FlagsMod
{
    FlagsMod() = default;
    FlagsMod(int addFlags, int removeFlags) : mAddFlags(addFlags), mRemoveFlags(removeFlags) {}

    int mAddFlags = 0;
    int mRemoveFlags = 0;
};

// flags = (flags | add) & ~remove.
inline void ModFlags(int& flags, const FlagsMod& mod)
{
    flags = (flags | mod.mAddFlags) & ~mod.mRemoveFlags;
}

inline int GetModFlags(int flags, const FlagsMod& mod)
{
    ModFlags(flags, mod);
    return flags;
}

} // namespace Vask
