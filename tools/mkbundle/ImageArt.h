#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Vask::Bundle
{

// The kinds of picture the image generator can draw.
enum class Art
{
    Orb,         // glossy sphere
    Peg,         // glossy sphere over a soft shadow, in a margin a quarter of its size
    MarkedPeg,   // peg with a shape mark (colour-blind pegs)
    FieldShadow, // the soft shadow the frame and the master's window cast over the play field
    Brick,       // glossy rounded bar
    MarkedBrick,
    Button,       // glossy button face; cels normal and pressed, or normal, lit and pressed
    CheckBox,     // plate with a box in its left third, ticked from cel 2 on (drawn as a nine-slice box)
    ToggleButton, // glossy pill: off, lit under the finger, on in a gold ring
    IconButton,   // round button with an icon (play, save, stop, menu, ...), normal and pressed
    Frame,        // nine-slice frame with a clear middle
    Panel,        // nine-slice frame with a filled middle
    Glow,         // soft radial light
    Spotlight,    // opaque with a soft round hole in the middle; drawn in black it leaves a lit circle
    Ring,         // soft ring
    Star,         // five-pointed star, turning from cel to cel
    Sparkle,      // four-pointed glint
    Streak,       // soft horizontal streak
    Label,        // text image with an outline
    Ribbon,       // banner with folded ends and a label
    Backdrop,     // full landscape
    Hills,        // landscape layer with a clear sky
    Portrait,     // a character's face
    MenuMaster,   // the main menu's master, standing in the left part of the picture
    MasterBust,   // a master's large portrait, the master named by the name's number
    Silhouette,   // a character's locked look
    Medal,        // badge with a ribbon
    Trophy,       // cup
    MasterTrophy, // a master's statuette on a plinth; its look follows the name's number
    Hole,         // dark oval opening in a surface, lit at its far rim
    Bar,          // rounded glossy tube, along the longer side
    ScreenEdge,   // edge of the screen frame: uniform along its length
    Arrow,        // arrow pointing along the name (LEFT, RIGHT, UP, DOWN)
    ScrollThumb,  // capsule as wide as the cel, its ends rounded within the caps of a stretch
    Bubble,       // speech bubble
    Gem,          // rounded glossy tile with an emblem
    Thumbnail,    // miniature level, one per cel
    Wheel,        // ridged aiming wheel, the ridges moving from cel to cel
    Coin,
    YinYang,
    Flower,
    Hat,
    Lock,
    Ghost,
    Bolt,            // lightning
    Meter,           // level meter: cels fill up
    FeverMark,       // a multiplier's mark on the fever meter: a ring round its light, or its lit inlay
    Pillar,          // side column of the in-game frame: bevelled, riveted, with an inset panel
    Plate,           // backing plate with an arch (behind the launcher)
    Sun,             // glowing disc; a face when the name says HEAD
    Moon,            // pale disc with craters
    Corner,          // the white square corner outside a rounded frame, named by the suffix (_TL, ...)
    HelpPicture,     // a small illustrated panel of the help pages, a different one per cel
    Tutorial,        // a story dialog's lesson: the player's hand making a gesture on the board, by name
    ArrowButton,     // button face with an arrow at the end the name points to; normal, pressed, disabled
    TrophyRoomPiece, // the trophy rooms: the first pack's with badges, trophies and cover; the second's, by
                     // name
    RocketPuff,      // a rocket's smoke puff growing and thinning from cel to cel
    Rocket,          // a firework rocket flying up: nose cone, striped tube, fins, stick, sparks
    FireTrail,       // a spark's trail: a bright head at the top, a tapering tail below it
    BubblePiece,     // one tile of a 3x3 speech bubble named by its suffix (_TL, _T, ..., _C, ..., _BR)
    BubblePointer,   // the pointer of a speech bubble named by its suffix (_TP, _BP, _LP, _RP)
    Effect,          // a board effect's picture, chosen by name (EffectArt.h); a glow for other names
};

// How an image looks and how big one cel is at the base resolution. Chosen by name pattern.
struct ArtStyle
{
    Art art = Art::Gem;
    int celW = 32;
    int celH = 32;
    uint32_t colour = 0x3a8ee6;  // main colour 0xRRGGBB
    uint32_t colour2 = 0xffffff; // second colour (outline, backing or gradient end)
    std::string label;           // text of a label image; empty: made from the name
    int cols = 1;                // the cel grid used when the catalogue fixes none
    int rows = 1;
    double fillAlpha = 1.0; // opacity of a panel's middle
    bool letters = false;   // a label with one letter per cel
    int marginX = 0;        // clear columns on each side of a button face, left of a frame, gem or medal
    int marginRight = 0;    // clear columns right of a frame, gem or medal
    int marginTop = 0;      // clear rows above a label or a frame
    int variant = 0;        // the last number in the name (peg colour, mark shape)
};

// The style of an image: the first pattern of the style table that matches the name, with
// colours and labels filled in from the name.
ArtStyle StyleFor(const std::string& name);

// The rows of the style table that name one image but never apply, as an earlier pattern
// matches the name first: "NAME (taken by PATTERN)".
std::vector<std::string> ShadowedStyleNames();

// Matches a name against a pattern where '*' stands for any run of characters.
bool MatchPattern(const std::string& pattern, const std::string& name);

// Font faces for text drawn into images; owned by the caller, one set per thread.
struct LabelFonts
{
    cairo_font_face_t* bold = nullptr;
    cairo_font_face_t* serif = nullptr;
    cairo_font_face_t* condensed = nullptr; // bold, narrow: words in tight places
};

struct CelArgs
{
    std::string name;
    double w = 0; // cel size in base pixels
    double h = 0;
    int cel = 0;
    int cels = 1;
    const LabelFonts* fonts = nullptr;
    // The display's short side in base pixels (its pixels over the folder's scale): 320, or 384
    // for the 1024x768 folder, whose screens place some art by the display height over 600.
    double displayHeight = 320;
    // How far the picture runs on below its designed height, in base pixels: a figure that stands
    // on the bottom edge of a display taller than its layout keeps its head where the layout has it.
    double extendDown = 0;
};

// Draws one cel in base units with its top-left corner at the origin; the caller has set
// the scale and the clip.
void DrawCel(cairo_t* cr, const ArtStyle& style, const CelArgs& args);

} // namespace Vask::Bundle
