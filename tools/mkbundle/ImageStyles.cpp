#include "tools/mkbundle/ImageArt.h"

#include <cctype>
#include <vector>

namespace Vask::Bundle
{

namespace
{

// Colour value that asks for the peg palette entry named by the last digit of the image name.
constexpr uint32_t kPalette = 0xff000000u;
// Colour value that asks for the theme colour of the numbered interface set (IMAGE_IP_<n>_...).
constexpr uint32_t kTheme = 0xfe000000u;

struct StyleRow
{
    const char* pattern;
    Art art;
    int w;
    int h;
    uint32_t colour;
    uint32_t colour2;
    const char* label;
    int cols = 1;
    int rows = 1;
    double fillAlpha = 1.0;
    bool letters = false;
    int marginX = 0;
    int marginRight = -1;
    int marginTop = 0;
};

// Peg colours by index: blue, orange, purple, green, red, yellow, cyan, pink.
constexpr uint32_t kPegPalette[] = {0x2f7fe0, 0xff8a1f, 0xa04fe0, 0x3cc84a,
                                    0xe83a3a, 0xf5d020, 0x22c8d8, 0xf06aa8};

// Frame colours of the numbered interface sets (one per master) and the shared set.
constexpr uint32_t kThemePalette[] = {0x4a78c8, 0x4a8a66, 0xc8602a, 0x8a4ac8, 0x2a9aa8, 0xc83a5a,
                                      0x9a8a2a, 0x5a5ad8, 0xa8643a, 0x3a8a7a, 0x7a3a9a};

// First match wins, so specific patterns come before general ones. Sizes are one cel at the
// 480x320 base: the board is 427 pixels wide, the dial column 53 wide; a launcher cel is
// 34x32, to fit its row of the game's 44x102 launcher picture with the game's inset.
const std::vector<StyleRow>& StyleTable()
{
    static const std::vector<StyleRow> rows = {
        // Pegs, balls and bricks of the board
        // A peg's sphere is 12 pixels wide (21 when large); the rest holds its soft shadow.
        // The large image is drawn into the small one's footprint, so both keep the same margin.
        {"IMAGE_BALLPEGCB*_LARGE", Art::MarkedPeg, 28, 28, kPalette, 0, ""},
        {"IMAGE_BALLPEGCB*", Art::MarkedPeg, 16, 16, kPalette, 0, ""},
        {"IMAGE_BALLPEG*_LARGE", Art::Peg, 28, 28, kPalette, 0, ""},
        {"IMAGE_BALLPEG*", Art::Peg, 16, 16, kPalette, 0, ""},
        {"IMAGE_BRICKCB*", Art::MarkedBrick, 26, 10, kPalette, 0, ""},
        {"IMAGE_BRICK*", Art::Brick, 26, 10, kPalette, 0, ""},
        {"IMAGE_BALLSHADOW", Art::Glow, 14, 14, 0x000000, 0, ""},
        {"IMAGE_ALPHABALL", Art::Glow, 12, 12, 0xffffff, 0, ""},
        {"IMAGE_BALL", Art::Orb, 10, 10, 0xd8dde6, 0, ""},
        {"IMAGE_PYRAMIDBALL", Art::Orb, 14, 14, 0xf0c040, 0, ""},
        {"IMAGE_FIREBALLFIRE", Art::Effect, 28, 28, 0xff7a1a, 0, ""},
        {"IMAGE_FIREBALL", Art::Orb, 12, 12, 0xff5a1a, 0, ""},
        {"IMAGE_01_PULSE_NORMAL", Art::Ring, 32, 32, 0x7ab8ff, 0, ""},
        {"IMAGE_02_PULSE_GOAL", Art::Ring, 32, 32, 0xff9a3a, 0, ""},
        {"IMAGE_03_PULSE_SCORE", Art::Ring, 32, 32, 0xc07aff, 0, ""},
        {"IMAGE_04_PULSE_POWERUP", Art::Ring, 32, 32, 0x6ae06a, 0, ""},
        {"IMAGE_05_PULSE2_POWERUP", Art::Ring, 40, 40, 0x9aff9a, 0, ""},
        {"IMAGE_LEVEL_*BUMPER*", Art::Orb, 28, 28, 0x5ac8e8, 0, ""},
        {"IMAGE_LEVEL_BONUSHOLE", Art::Ring, 36, 36, 0xffd040, 0, ""},
        {"IMAGE_LEVEL_CATCHERCOVER", Art::Bar, 64, 14, 0x8a9ab0, 0, ""},
        {"IMAGE_LEVEL_CATCHER*", Art::Bar, 64, 14, 0x4ab0e8, 0, ""},
        {"IMAGE_LEVEL_LOBSTERCLAWL", Art::Arrow, 30, 20, 0xe0503a, 0, ""},
        {"IMAGE_LEVEL_LOBSTERCLAWR", Art::Arrow, 30, 20, 0xe0503a, 0, ""},
        {"IMAGE_LEVEL_COBRATREATS", Art::Gem, 20, 20, 0x7ad04a, 0, ""},
        {"IMAGE_BUBBLES", Art::Effect, 16, 16, 0xbfe8ff, 0, ""},
        {"IMAGE_CIRCLE", Art::Ring, 32, 32, 0xffffff, 0, ""},
        {"IMAGE_EMBER", Art::Effect, 10, 10, 0xffa040, 0, ""},
        {"IMAGE_FLECK", Art::Effect, 12, 12, 0xffffff, 0, ""},
        {"IMAGE_FLOWER", Art::Flower, 24, 24, 0xff7ab8, 0xffe040, ""},
        {"IMAGE_GUIDEARROW", Art::Arrow, 16, 16, 0x9ae0ff, 0, ""},
        {"IMAGE_GUIDEHINT", Art::Label, 120, 18, 0xffffff, 0x203050, "DRAG TO AIM"},
        {"IMAGE_GUIDEHIT", Art::Ring, 14, 14, 0xffffff, 0, ""},
        {"IMAGE_GUIDEPOINT", Art::Glow, 6, 6, 0xffffff, 0, ""},
        {"IMAGE_GUIDERECT2", Art::Panel, 24, 24, 0x9ae0ff, 0x203050, "", 1, 1, 0.35},
        {"IMAGE_GUIDERECT", Art::Panel, 24, 24, 0xffffff, 0x203050, "", 1, 1, 0.35},
        {"IMAGE_HAT", Art::Hat, 24, 24, 0x303048, 0xe03a5a, ""},
        {"IMAGE_MAGICHAT", Art::Hat, 40, 40, 0x3a2a68, 0xffd040, ""},
        {"IMAGE_LIGHTNING_BALLSPARK", Art::Sparkle, 16, 16, 0xaee8ff, 0, "", 4, 1},
        {"IMAGE_LIGHTNING_SPARK", Art::Sparkle, 16, 16, 0xd0f0ff, 0, "", 4, 1},
        {"IMAGE_LIGHTNING_ROD_RING*", Art::Ring, 24, 12, 0x9ad0ff, 0, ""},
        {"IMAGE_LIGHTNING_ROD_ZAP", Art::Bolt, 16, 48, 0xdff4ff, 0x5aa8ff, ""},
        {"IMAGE_LIGHTNING_ROD_ON", Art::Bar, 10, 40, 0xffe060, 0, ""},
        {"IMAGE_LIGHTNING_ROD", Art::Bar, 10, 40, 0x8a9ab0, 0, ""},
        {"IMAGE_LIGHTNING_FRONT_SMALL", Art::Effect, 24, 64, 0xdff4ff, 0x5aa8ff, ""},
        {"IMAGE_LIGHTNING_FRONT", Art::Effect, 32, 96, 0xdff4ff, 0x5aa8ff, ""},
        {"IMAGE_LIGHTNING_BACK", Art::Glow, 32, 96, 0xffffff, 0, ""},
        {"IMAGE_LIGHTNING_*", Art::Bolt, 32, 96, 0xdff4ff, 0x5aa8ff, ""},
        {"IMAGE_PYRAMIDRAY", Art::Effect, 16, 64, 0xffe08a, 0, ""},
        {"IMAGE_SMOKE", Art::Effect, 24, 24, 0x9a9aa8, 0, ""},
        {"IMAGE_SPACEBUBBLE", Art::Ring, 24, 24, 0xbfe0ff, 0, ""},
        {"IMAGE_SPACEBURST", Art::Star, 48, 48, 0xfff0a0, 0, ""},
        {"IMAGE_SPACEHALO", Art::Glow, 48, 48, 0x9ac8ff, 0, ""},
        {"IMAGE_SPACESTAR", Art::Sparkle, 12, 12, 0xffffff, 0, ""},
        {"IMAGE_SPOOKYEYES", Art::Ghost, 16, 8, 0xffffff, 0, ""},
        {"IMAGE_SPOOKYGHOST", Art::Ghost, 24, 24, 0xe8f0ff, 0, ""},
        {"IMAGE_SPOOKYPOOF*", Art::Effect, 24, 24, 0xd0d8ff, 0, ""},
        {"IMAGE_SPOOKYTRAIL", Art::Streak, 32, 10, 0xc8d8ff, 0, ""},
        {"IMAGE_STREAK", Art::Effect, 8, 48, 0xffffff, 0, ""},
        {"IMAGE_YINYANG", Art::YinYang, 20, 20, 0x202020, 0xf8f8f8, ""},
        // Texts of the fever and bonus displays
        // The buckets' values stand about 68 pixels apart, each hung in its bin's gate (56 wide)
        // just over the bottom rail; the seven figures of the top value take a wider plate, as
        // the figures of every value keep one size and width. The lit cels start at the gate's
        // top, 8 pixels above the plates (15 field units).
        {"IMAGE_BONUS_00_100000LIGHT", Art::Label, 50, 24, 0xfff27a, 0xa04a10, ""},
        {"IMAGE_BONUS_05_100000", Art::Label, 50, 16, 0xffe070, 0x1e0a02, ""},
        {"IMAGE_BONUS_0*LIGHT", Art::Label, 44, 24, 0xfff27a, 0xa04a10, ""},
        {"IMAGE_BONUS_*", Art::Label, 44, 16, 0xffe070, 0x1e0a02, ""},
        // A letter's tile: 35 wide, the letters stand 40 to 43 apart.
        {"IMAGE_XFEVERGLOW", Art::Glow, 35, 40, 0x8a1670, 0, ""},
        {"IMAGE_XFEVER", Art::Label, 28, 32, 0xffe040, 0x2a0424, "ULTRAEXMFV", 1, 1, 1.0, true},
        // The fever score's plaque stands below the launcher around the score's line; its art
        // (EffectArt.cpp) paints the title into its top. The title's own label stays in the
        // catalogue, unused by the finale.
        {"IMAGE_FEVERSCORETOP", Art::Label, 240, 74, 0xc0187a, 0x3a0630, "FEVER SCORE", 1, 1, 1.0, false, 0,
         0, 44},
        {"IMAGE_FEVERSCORE", Art::Effect, 208, 92, 0xa0126e, 0xf8bc28, ""},
        {"IMAGE_FEVERCAM", Art::Label, 80, 18, 0xffffff, 0x802060, "FEVER CAM"},
        {"IMAGE_ZOOMCAM_RIGHT", Art::Label, 80, 18, 0xffffff, 0x204080, "ZOOM CAM"},
        {"IMAGE_ZOOMCAM", Art::Label, 80, 18, 0xffffff, 0x204080, "ZOOM CAM"},
        {"IMAGE_FEVERGLOWSTAR", Art::Star, 24, 24, 0xfff0a0, 0, ""},
        // The rainbow samples one of 50 columns, truncated to a pixel edge and filtered: at 100
        // pixels or more every such edge lies between two of its own columns, never on its side
        // against the atlas's clear gap.
        {"IMAGE_FEVERRAINBOW", Art::Effect, 100, 24, 0xff6ab0, 0, ""},
        {"IMAGE_FEVERRAY", Art::Effect, 32, 128, 0xfff0b0, 0, ""},
        {"IMAGE_FEVERSTAR0*", Art::Star, 16, 16, kPalette, 0, ""},
        {"IMAGE_FEVERSTAR1*", Art::Star, 24, 24, kPalette, 0, ""},
        {"IMAGE_FEVERSTAR_BLUE", Art::Star, 24, 24, 0x5aa8ff, 0, ""},
        {"IMAGE_FEVERSTAR_GREEN", Art::Star, 24, 24, 0x5ae06a, 0, ""},
        {"IMAGE_FEVERSTAR_RED", Art::Star, 24, 24, 0xff5a5a, 0, ""},
        // A ball's rainbow trail piece: a round puff, so the pieces lie along the path as a ribbon.
        {"IMAGE_FEVERTRAIL", Art::Streak, 14, 14, 0xffc8f0, 0, ""},
        {"IMAGE_FLAMETRAIL", Art::Effect, 64, 16, 0xff8a2a, 0, ""},
        // In-game interface
        // Drawn at the field's top-left corner (40, 27), over the whole field.
        {"IMAGE_INT_BACKSHADOW", Art::FieldShadow, 347, 293, 0x000000, 0, ""},
        // The aiming wheel: a blue roller in a gold bezel, like the frame's gold trims.
        {"IMAGE_INT_WHEEL_OVERLAY", Art::Frame, 38, 190, 0xd8a838, 0, ""},
        {"IMAGE_INT_WHEEL", Art::Wheel, 28, 160, 0x2f6fd0, 0, "", 8, 1},
        {"IMAGE_INT_BALLGLASS", Art::Glow, 20, 20, 0xd8f0ff, 0, ""},
        {"IMAGE_INT_BALL", Art::Orb, 10, 10, 0xd8dde6, 0, ""},
        // Closes over the whole camera button (44x40), corner to corner.
        // The shutter over the replay button while no replay is kept: a riveted plate.
        {"IMAGE_INT_BUTTONCOVER", Art::Gem, 36, 36, 0x4a5a70, 0, "SHUTTER"},
        {"IMAGE_INT_FBCENTERDISC", Art::Orb, 24, 24, 0xffd040, 0, ""},
        {"IMAGE_INT_FBFREEBALL", Art::Label, 64, 16, 0xfff27a, 0x206030, "FREE BALL"},
        {"IMAGE_INT_FBPOINTS", Art::Label, 64, 16, 0xfff27a, 0x603020, "POINTS"},
        {"IMAGE_INT_FBGLOW", Art::Glow, 48, 48, 0xfff0a0, 0, ""},
        {"IMAGE_INT_FBLIGHTUP", Art::Glow, 64, 16, 0xfff27a, 0, ""},
        // The four multipliers' marks, each at the light that reaches it: a ring 2 pixels left
        // of the lights' column, and its lit inlay 4 pixels right of the ring and 1 down.
        {"IMAGE_INT_FEVERBARLITES", Art::FeverMark, 10, 5, 0xfff0f8, 0, "", 4, 1},
        {"IMAGE_INT_FEVERBARS", Art::FeverMark, 18, 8, 0xffe0a0, 0, "", 4, 1},
        // The fever's warm pulse stands at a fixed place in the field's top right corner: its
        // picture reaches right from there over the fever meter's badge, where alone it glows.
        {"IMAGE_INT_FEVERGLOW", Art::Glow, 104, 32, 0xfff0e0, 0, "BADGE"},
        {"IMAGE_INT_FEVERGLOW*", Art::Glow, 24, 24, 0xff8ad0, 0, ""},
        // The meter's end caps, centred on its column of lights inside the fever frame.
        {"IMAGE_INT_FEVERMETERBOTTOM", Art::Gem, 18, 12, 0x6a4a90, 0, ""},
        {"IMAGE_INT_FEVERMETERTOP", Art::Gem, 18, 12, 0x6a4a90, 0, ""},
        // One of the meter's 25 lights, stacked 14 board units (7.5 pixels) apart.
        {"IMAGE_INT_FEVERMETER", Art::Bar, 14, 7, 0xe04aa0, 0, ""},
        {"IMAGE_INT_FEVERRAILING", Art::Bar, 6, 160, 0xb0b8c8, 0, ""},
        {"IMAGE_INT_FIRE_BUTTON_FIRE_TEXT", Art::Label, 44, 16, 0xffffff, 0x802010, "FIRE"},
        {"IMAGE_INT_FIRE_BUTTON_FLIP_TEXT", Art::Label, 44, 16, 0xffffff, 0x102080, "FLIP"},
        {"IMAGE_INT_FIRE_BUTTON_GLOW", Art::IconButton, 60, 60, 0xe8502a, 0xffa040, ""},
        {"IMAGE_INT_FIRE_BUTTON", Art::IconButton, 46, 46, 0xe8502a, 0, ""},
        {"IMAGE_INT_FREEBALLMETERTOP", Art::Meter, 20, 12, 0x4ac8ff, 0, ""},
        // The free-ball meter runs down the ball tube beside its balls, inside the tube frame.
        {"IMAGE_INT_FREEBALLMETER", Art::Meter, 10, 156, 0x4ac8ff, 0, ""},
        {"IMAGE_INT_PLUNGER", Art::Bar, 12, 40, 0xc8ccd8, 0, ""},
        {"IMAGE_INT_SCOREHILIGHT", Art::Glow, 89, 16, 0xffd040, 0, ""},
        // The tube's pieces are drawn 5 pixels left of the screen: their pictures start right of
        // that margin, so they stand whole at the edge.
        {"IMAGE_IP_BALL_METER_*", Art::Gem, 20, 12, 0x5a6a80, 0, "RIVETS", 1, 1, 1.0, false, 5, 0},
        {"IMAGE_IP_BALLOTRON_BADGE", Art::Medal, 24, 24, 0x4a8ad0, 0, "", 1, 1, 1.0, false, 5, 0},
        {"IMAGE_IP_FEVERMETER_BADGE", Art::Medal, 24, 24, 0xe04aa0, 0, ""},
        // The fast-forward button stands in the tube frame's top, above its badge (y 29), a
        // margin inside the frame's borders; held, the same button lit.
        {"IMAGE_IP_FFWD_GLOW_BUTTON", Art::IconButton, 18, 18, 0x6ab8ff, 0, ""},
        {"IMAGE_IP_FFWD_BUTTON", Art::IconButton, 18, 18, 0x3a7ad0, 0, ""},
        {"IMAGE_FFWD_BACKING", Art::Panel, 48, 48, 0x203050, 0x6a8ab0, "", 1, 1, 0.8},
        // The camera button stands in the corner below the fever meter, between the field's
        // right edge (x 387) and the board's (427).
        {"IMAGE_IP_INSTANTREPLAY", Art::IconButton, 36, 36, 0x3a7ad0, 0, ""},
        // Drawn 2 pixels left of the screen: its face (x 2..39) stands in the tube's column,
        // clear of the field's left edge (x 40).
        {"IMAGE_IP_MENU", Art::Button, 45, 24, 0x3a7ad0, 0, "MENU", 1, 1, 1.0, false, 3},
        {"IMAGE_IP_PLAYBUTTON", Art::IconButton, 32, 32, 0x3ab04a, 0, ""},
        {"IMAGE_IP_SAVEBUTTON", Art::IconButton, 32, 32, 0x3a7ad0, 0, ""},
        {"IMAGE_IP_STOPBUTTON", Art::IconButton, 32, 32, 0xd04a3a, 0, ""},
        // A column holding play, save and stop (32x32 each) at y 10, 52 and 90.
        {"IMAGE_IP_REPLAYFRAME", Art::Panel, 36, 132, 0x203050, 0x6a8ab0, "", 1, 1, 1.0},
        // The arch's keystone jewel: within its rim (8 high), clear of the masters' heads.
        {"IMAGE_IP_SHOOTERORB", Art::Orb, 9, 9, 0x9ad0ff, 0, ""},
        {"IMAGE_IP_SHOOTER", Art::Bar, 34, 32, 0x9aa4b8, 0, "", 1, 3},
        // Its round foot centred on the launcher's pivot (213, 37 on the board), one pixel inside the
        // launcher's sweep.
        {"IMAGE_IP*_SHOOTERBACK", Art::Plate, 50, 62, kTheme, 0, ""},
        {"IMAGE_IP*_LEFT_HANDED_BAR", Art::Pillar, 53, 320, kTheme, 0, ""},
        // The side bars fill the 44-pixel gutters of the wide display.
        {"IMAGE_IP*_LEFT_BAR", Art::Pillar, 44, 320, kTheme, 0, ""},
        {"IMAGE_IP*_RIGHT_BAR", Art::Pillar, 44, 320, kTheme, 0, ""},
        // The score pods: drawn right of the ball tube's frame and left of the fever meter's,
        // each window frames its marquee (67..156 and 267..356 on the board) 4 pixels out.
        {"IMAGE_IP*_LEFT_WINDOW_FRAME", Art::Frame, 126, 24, kTheme, 0, "", 1, 1, 1.0, false, 28, 1},
        {"IMAGE_IP*_RIGHT_WINDOW_FRAME", Art::Frame, 140, 24, kTheme, 0, "", 1, 1, 1.0, false, 0, 43},
        // Narrower than its 53-pixel column: a margin of plate between it and the screen's edge.
        {"IMAGE_IP*_WHEEL_FRAME", Art::Frame, 50, 274, kTheme, 0, ""},
        {"IMAGE_IP*_BALLOFRAME", Art::Frame, 40, 274, kTheme, 0, "", 1, 1, 1.0, false, 5, 0},
        // The fever meter's rail: its badge at the top, its lights and their four marks inside,
        // down to just above the camera button (y 277). Its top rows stay clear: the rail above
        // the column holds a cleared level's tab.
        {"IMAGE_IP*_FEVERMETER_FRAME", Art::Frame, 24, 274, kTheme, 0, "", 1, 1, 1.0, false, 0, 0, 15},
        // The frame's bottom rail: drawn turned a quarter along the bottom edge, under the field
        // (x 40 to 387), the moving bucket's track.
        {"IMAGE_IP*_B", Art::Pillar, 6, 347, kTheme, 0, ""},
        {"IMAGE_PAUSED", Art::Label, 140, 32, 0xffffff, 0x203060, "PAUSED"},
        // On the board's top rail the cleared tab stands over the fever meter's column, no wider
        // than it, and the aced ribbon left of it ends where the column begins.
        {"IMAGE_TINYACEDRIBBON", Art::Ribbon, 25, 12, 0xffc030, 0, "ACED"},
        {"IMAGE_TINYBLUERIBBON", Art::Ribbon, 25, 12, 0x3a7ad0, 0, ""},
        // Characters
        {"IMAGE_CHR_CHARACTERSHADOWS", Art::Silhouette, 52, 58, 0x303040, 0, ""},
        {"IMAGE_CHR_CHARACTERS", Art::MasterBust, 52, 58, kPalette, 0, ""},
        {"IMAGE_CHR_YINYANGEYE", Art::YinYang, 10, 10, 0x202020, 0xf8f8f8, ""},
        {"IMAGE_CHR_*PARTICLE*", Art::Sparkle, 12, 12, kPalette, 0, ""},
        {"IMAGE_CHR_*", Art::Portrait, 52, 64, kPalette, 0, ""},
        {"IMAGE_CHARSEL_12_QUESTIONMARK", Art::Label, 150, 170, 0xffffff, 0x303060, "?"},
        {"IMAGE_CHARSEL_13_YELLOWFRAME", Art::Frame, 48, 48, 0xffd030, 0, ""},
        // The players' badges, inside a master's cel at its top corners.
        {"IMAGE_CHARSEL_14_ONE", Art::Label, 16, 16, 0xffffff, 0x3050a0, "1"},
        {"IMAGE_CHARSEL_15_TWO", Art::Label, 16, 16, 0xffffff, 0xa03050, "2"},
        {"IMAGE_CHARSEL_*_LARGE", Art::MasterBust, 200, 170, kPalette, 0, ""},
        {"IMAGE_CHARSEL_*", Art::Portrait, 64, 80, kPalette, 0, ""},
        {"IMAGE_DAVORSPEECH", Art::Bubble, 120, 60, 0xffffff, 0x303040, ""},
        {"IMAGE_DAVOR_WANTS_YOU", Art::MenuMaster, 150, 250, 0x3cc84a, 0, ""},
        {"IMAGE_DAVOR*", Art::Portrait, 64, 80, 0x3cc84a, 0, ""},
        {"IMAGE_UPDATE_DAVOR", Art::Portrait, 56, 70, 0x3cc84a, 0, ""},
        // Centred on the menu and standing on its bottom edge (x 125 of the 480x320 layout): the
        // figure stands left of the picture's middle, his head under the greeting bubble's tail.
        {"IMAGE_MM_DUSKLEN_OSKEL", Art::MenuMaster, 230, 200, 0x6a4ac8, 0, ""},
        {"IMAGE_MM_OSKEL", Art::MenuMaster, 230, 220, 0x2f7fe0, 0, ""},
        // The second pack's room portraits: one size, that of the room's frames (ProgressScreen's
        // kPortraitWidth x kPortraitHeight).
        {"IMAGE_TR_DUSKLEN_PORTRAIT_*", Art::Portrait, 32, 44, kPalette, 0, ""},
        // Dialogs and their widgets
        // The check box's and the toggle's cels are stretched across the label by the widget as
        // nine-slice boxes. The check box sits in the left third, which is drawn once, at the
        // height of the buttons beside it, with clear columns on its right; the toggle is a plain
        // pill of the blue buttons' colour and height, narrow so that short words keep round ends.
        {"IMAGE_DLG_BUTTON1", Art::CheckBox, 96, 32, 0x3a7ad0, 0, "", 1, 1, 1.0, false, 6},
        {"IMAGE_DLG_BUTTON2", Art::ToggleButton, 72, 32, 0x3a7ad0, 0, ""},
        // Clear sides, so that buttons placed closer than their width still stand apart.
        {"IMAGE_DLG_BUTTON3", Art::Button, 120, 32, 0x3a7ad0, 0, "", 1, 1, 1.0, false, 10},
        {"IMAGE_DLG_BUTTON_BLUE", Art::Button, 120, 32, 0x3a7ad0, 0, ""},
        {"IMAGE_DLG_BUTTON_ORANGE", Art::Button, 120, 32, 0xf08a2a, 0, ""},
        {"IMAGE_DLG_BUTTON_PURPLE", Art::Button, 120, 32, 0x4e2494, 0, ""},
        // The level-pack pictures fill the level-pack choice's two columns.
        {"IMAGE_DLG_BUTTON_DUSKLEN_BIG", Art::Button, 220, 204, 0x9a6ae0, 0, "DUSKLEN", 1, 2},
        // The level picker's buttons that swing its pane to the named pack's column.
        {"IMAGE_DLG_BUTTON_DUSKLEN", Art::Button, 120, 32, 0x5a3ab0, 0, "DUSKLEN"},
        {"IMAGE_DLG_BUTTON_BORRIN_BIG", Art::Button, 220, 204, 0x4ac07a, 0, "BORRIN", 1, 2},
        {"IMAGE_DLG_BUTTON_BORRIN", Art::Button, 120, 32, 0x2a9a5a, 0, "BORRIN"},
        // The results' Next Level button: a green bar drawn as a nine-slice box across the
        // button, its play chevrons in the right third; normal half above, pressed below.
        {"IMAGE_DLG_PLAYBUTTON3", Art::ArrowButton, 60, 32, 0x3ab04a, 0, "", 1, 2},
        {"IMAGE_DLG_LEFT_ARROW_BUTTON", Art::ArrowButton, 60, 32, 0x3a7ad0, 0, "", 1, 3},
        {"IMAGE_DLG_RIGHT_ARROW_BUTTON", Art::ArrowButton, 60, 32, 0x3a7ad0, 0, "", 1, 3},
        {"IMAGE_DLG_BLUEFRAME", Art::Frame, 48, 48, 0x3a7ad0, 0, ""},
        {"IMAGE_DLG_SELECTORFRAME", Art::Frame, 48, 48, 0xffd030, 0, ""},
        // A frame only: game dialogs draw their striped fill inside it.
        {"IMAGE_DLG_DIALOGBOX", Art::Frame, 60, 60, 0x2a4a8a, 0, ""},
        {"IMAGE_DLG_GROUPRECT", Art::Panel, 48, 48, 0x8a7a5a, 0xe8dcc0, ""},
        {"IMAGE_DLG_TEXTRECT", Art::Panel, 48, 48, 0x6a6a7a, 0xffffff, ""},
        {"IMAGE_DLG_TEXTBOX", Art::Panel, 200, 28, 0x6a6a7a, 0xffffff, ""},
        {"IMAGE_DLG_BULLET", Art::Orb, 10, 10, 0xf4f0e6, 0, ""},
        {"IMAGE_DLG_STAGEBULLET", Art::Star, 14, 14, 0xffd030, 0, ""},
        {"IMAGE_DLG_LITTLE_GOLD_STAR", Art::Star, 14, 14, 0xffd030, 0, ""},
        {"IMAGE_DLG_QUESTIONMARK", Art::Thumbnail, 67, 59, 0x3a4a7a, 0xffffff, ""},
        // The story dialog's lesson pictures, all at the size of its picture frame.
        {"IMAGE_DLG_INSTRUCTIONS*", Art::Tutorial, 98, 94, 0, 0, ""},
        {"IMAGE_DLG_MASTERSTAGEPROGBAR", Art::Bar, 240, 14, 0xf08a2a, 0, ""},
        {"IMAGE_DLG_MASTERSTAGE", Art::Label, 160, 24, 0xffe060, 0x603010, "MASTER STAGE"},
        // The pack logos of the replay list's rows.
        {"IMAGE_DLG_REPLAY_LOGO_BORRIN", Art::Label, 62, 15, 0xffffff, 0x3a78c8, "BORRIN"},
        {"IMAGE_DLG_REPLAY_LOGO_DUSKLEN", Art::Label, 62, 15, 0xffffff, 0x8a3ab0, "DUSKLEN"},
        // Scroll panes stretch it into their bars' thumbs; the replay browser's bar track is as wide.
        {"IMAGE_DLG_SCROLL_INDICATOR", Art::ScrollThumb, 4, 16, 0x8ab0e0, 0, ""},
        {"IMAGE_DLG_SCROLLSHADOW_*", Art::ScreenEdge, 48, 12, 0x000000, 0, ""},
        // The volume bars are as long as the options form's check box plates, below which they stand.
        {"IMAGE_DLG_SLIDERHILIGHT", Art::Bar, 180, 12, 0xffd060, 0, ""},
        {"IMAGE_DLG_SLIDERORB", Art::Orb, 20, 20, 0xf08a2a, 0, ""},
        {"IMAGE_DLG_SLIDER", Art::Bar, 180, 12, 0x6a7a90, 0, ""},
        // Tinted with the card's fill, they round off a thumbnail's square corners outside the frame.
        {"IMAGE_DLG_THUMBCORNER_*", Art::Corner, 16, 16, 0xffffff, 0, ""},
        // Drawn at its own size over a level thumbnail: one thumbnail cel.
        {"IMAGE_DLG_THUMBFRAME", Art::Frame, 67, 59, 0xc8a040, 0, ""},
        // A lit bulb beside a tip's own words, which start with "Tip:" themselves.
        {"IMAGE_DLG_TIP", Art::Label, 28, 30, 0xffe060, 0x603010, ""},
        {"IMAGE_DLG_ACEDRIBBON", Art::Ribbon, 80, 22, 0xffc030, 0, "ACED"},
        {"IMAGE_BLUERIBBON", Art::Ribbon, 80, 22, 0x3a7ad0, 0, "CLEARED"},
        {"IMAGE_16_VS", Art::Label, 48, 32, 0xffe060, 0x802010, "VS"},
        {"IMAGE_APPROVEDSTAMP", Art::Label, 100, 32, 0xd83a3a, 0xffffff, "APPROVED"},
        // The coin of a total miss fills the middle of the field; its glint runs along the lower rim.
        {"IMAGE_COINHEADS", Art::Coin, 112, 112, 0xf0c040, 0, ""},
        {"IMAGE_COINTAILS", Art::Coin, 112, 112, 0xd0d4dc, 0, ""},
        {"IMAGE_COINHILIGHT", Art::Effect, 64, 24, 0xfff4c0, 0, ""},
        {"IMAGE_SPEECHBUBBLE", Art::Bubble, 150, 70, 0xffffff, 0x303040, ""},
        // Reaches past the right end of the rate prompt's message box (x 437 of the layout). Two
        // cels, a tail room of 10 left of each bubble: the update notice's tail points down, the
        // rate prompt's sideways.
        {"IMAGE_RATE_SPEECH_BUBBLE", Art::Bubble, 295, 140, 0xffffff, 0x303040, "", 1, 2},
        // The menu's update call: the bubble's body holds the rate prompt's text above where
        // UPDATE! is placed, its tail reaching the speaker's cameo to its lower left.
        {"IMAGE_UPDATE_BUBBLE", Art::Bubble, 128, 72, 0xffffff, 0x303040, ""},
        {"IMAGE_UPDATE_TEXT", Art::Label, 64, 18, 0xffffff, 0x802010, "UPDATE!"},
        // Holds the name field (screen 120, 123) and the date (baseline 232) when centred.
        {"IMAGE_CERTIFICATE", Art::Panel, 460, 260, 0xc8a040, 0xfbf4e0, ""},
        {"IMAGE_LOCK_SMALL", Art::Lock, 16, 20, 0xf0c040, 0, ""},
        {"IMAGE_MASTERBADGE", Art::Medal, 64, 56, 0xf0c040, 0, ""},
        {"IMAGE_BONUSGLOW_BLUE", Art::Glow, 48, 48, 0x6ab0ff, 0, ""},
        {"IMAGE_BONUSGLOW_GREEN", Art::Glow, 48, 48, 0x6aff8a, 0, ""},
        {"IMAGE_BONUSGLOW", Art::Glow, 48, 48, 0xffd060, 0, ""},
        {"IMAGE_BONUSHALO", Art::Ring, 56, 48, 0xfff0a0, 0, ""},
        {"IMAGE_CATCHERGLOW", Art::Glow, 64, 24, 0x9ae0ff, 0, ""},
        {"IMAGE_TIPARROW", Art::Arrow, 56, 20, 0xffffff, 0, "", 2, 1},
        {"IMAGE_SPARKLE", Art::Effect, 16, 16, 0xffffff, 0, ""},
        // The lucky-spin wheel (SpinArt.h): the pointer's hub at (70, 70) of a 140x140 wheel
        {"IMAGE_SPIN_ARROW", Art::Arrow, 36, 44, 0xf0c040, 0, ""},
        {"IMAGE_SPIN_EXTRAON", Art::Label, 57, 82, 0xfff27a, 0x803010, ""},
        {"IMAGE_SPIN_HATON", Art::Label, 62, 76, 0xfff27a, 0x803010, ""},
        {"IMAGE_SPIN_RANDOMTEXTON", Art::Label, 60, 14, 0xfff27a, 0x604000, "", 1, 10},
        {"IMAGE_SPIN_RANDOMTEXT", Art::Label, 60, 14, 0xb8d8b8, 0x102810, "", 1, 10},
        {"IMAGE_SPIN_RANDOMON", Art::Label, 78, 60, 0xfff27a, 0x803010, ""},
        {"IMAGE_SPIN_RIMLIGHT2", Art::Glow, 10, 10, 0xfff27a, 0, "", 2, 1},
        {"IMAGE_SPIN_RIMLIGHT", Art::Glow, 10, 10, 0xfff27a, 0, ""},
        {"IMAGE_SPIN_SPINNER", Art::Medal, 140, 140, 0xe83a3a, 0, ""},
        {"IMAGE_SPIN_TRIPLEON", Art::Label, 78, 62, 0xfff27a, 0x803010, ""},
        // Story, trophies and badges
        // The win screen's fireworks are drawn tinted with their burst's colour, added to the sky:
        // white art shows every burst colour at full strength. The fire streak is drawn turned
        // along its flight, so it stands upright.
        {"IMAGE_STORY_BIGSPARKLE", Art::Sparkle, 32, 32, 0xffffff, 0, "", 7, 2},
        {"IMAGE_STORY_ROCKETFIRE", Art::RocketPuff, 8, 8, 0xd8d8d8, 0, "", 10, 3},
        {"IMAGE_STORY_ROCKET", Art::Rocket, 32, 64, 0xd8382a, 0xf0c040, ""},
        {"IMAGE_STORY_FIRESTREAK", Art::FireTrail, 16, 64, 0xffffff, 0, ""},
        {"IMAGE_STORY_NUKESTREAK", Art::Streak, 16, 16, 0xffffff, 0, ""},
        // The win screen: trophy strips of four cels, night skies dark enough for fireworks.
        // The win screen's trophies in their glow: as tall as a 64-pixel cup with its pads.
        {"IMAGE_STORY_TROPHIES_DUSKLEN", Art::TrophyRoomPiece, 150, 124, 0xb0a0ff, 0, "", 4, 1},
        {"IMAGE_STORY_TROPHIES", Art::TrophyRoomPiece, 150, 124, 0xf0c040, 0, "", 4, 1},
        {"IMAGE_STORY_TROPHYREVEAL", Art::Glow, 96, 96, 0xfff0b0, 0, ""},
        {"IMAGE_STORY_WIN_DUSKLEN_WIDE", Art::Backdrop, 568, 320, 0x1a1040, 0, ""},
        {"IMAGE_STORY_WIN_DUSKLEN", Art::Backdrop, 480, 320, 0x1a1040, 0, ""},
        {"IMAGE_STORY_WIN_WIDE", Art::Backdrop, 568, 320, 0x142a5a, 0, ""},
        {"IMAGE_STORY_WIN", Art::Backdrop, 480, 320, 0x142a5a, 0, ""},
        // The first pack's trophy room: badges small enough for their shelves, the niche cover.
        {"IMAGE_TR_BADGE1*_TROPHY_*", Art::TrophyRoomPiece, 48, 56, 0xf0c040, 0, ""},
        {"IMAGE_TR_BADGE*", Art::TrophyRoomPiece, 26, 26, 0xf0c040, 0, ""},
        {"IMAGE_DLG_TROPHY_ACED", Art::TrophyRoomPiece, 44, 28, 0xf0c040, 0, ""},
        {"IMAGE_DLG_TROPHY_COVER", Art::TrophyRoomPiece, 200, 106, 0x9a6a3a, 0, ""},
        // The room trophies at the sizes of their places on the progress screen's table.
        {"IMAGE_TR_DUSKLEN_ADV", Art::Trophy, 90, 98, 0xb0a0ff, 0, ""},
        {"IMAGE_TR_DUSKLEN_MASTER1", Art::MasterTrophy, 40, 70, 0xc88a4a, 0, ""},
        {"IMAGE_TR_DUSKLEN_MASTER2", Art::MasterTrophy, 52, 38, 0xd8dce6, 0, ""},
        {"IMAGE_TR_DUSKLEN_MASTER3", Art::MasterTrophy, 36, 66, 0xf0c040, 0, ""},
        {"IMAGE_TR_DUSKLEN_HOLE", Art::Hole, 92, 26, 0x2a1a12, 0, ""},
        {"IMAGE_TR_DUSKLEN_PARTICLE_WHITE_MED_ROUND", Art::Glow, 12, 12, 0xffffff, 0, ""},
        {"IMAGE_TR_DUSKLEN_PARTICLE*", Art::Sparkle, 12, 12, kPalette, 0, ""},
        {"IMAGE_TR_DUSKLEN_SPARKLE", Art::Sparkle, 16, 16, 0xffffff, 0, ""},
        {"IMAGE_TR_DUSKLEN_SPEECH_*P", Art::BubblePointer, 20, 20, 0x303040, 0xffffff, ""},
        {"IMAGE_TR_DUSKLEN_SPEECH_*", Art::BubblePiece, 16, 16, 0x303040, 0xffffff, ""},
        {"IMAGE_TR_DUSKLEN_SPOTLIGHT", Art::Spotlight, 96, 96, 0xffffff, 0, ""},
        {"IMAGE_TR_DUSKLEN_TABLE_BOTTOM", Art::TrophyRoomPiece, 98, 26, 0x8a1a34, 0, ""},
        // The rooms cover the widest (1136) and the tallest (1024x768) display around their
        // 480 x 320 layout, which stands in the middle.
        {"IMAGE_TR_DUSKLEN_TROPHYROOM_SCREEN", Art::TrophyRoomPiece, 568, 384, 0x1c1640, 0, ""},
        {"IMAGE_TROPHYROOM", Art::TrophyRoomPiece, 568, 384, 0x6a3a2a, 0, ""},
        // Screens
        {"IMAGE_LS_THUMBNAILS_*", Art::Thumbnail, 67, 59, 0x203a6a, 0, "", 5, 1},
        {"IMAGE_HELP_ICONS", Art::HelpPicture, 40, 44, 0x203a6a, 0, "", 12, 4},
        // The camera's frame: a 14-thick rail, then its shadow over the picture (32 deep).
        {"IMAGE_SCREENFRAMETOP", Art::ScreenEdge, 480, 46, 0x3a4a6a, 0, ""},
        {"IMAGE_SCREENFRAMEBOTTOM", Art::ScreenEdge, 480, 46, 0x3a4a6a, 0, ""},
        {"IMAGE_SCREENFRAMELEFT", Art::ScreenEdge, 46, 320, 0x3a4a6a, 0, ""},
        {"IMAGE_SCREENFRAMERIGHT", Art::ScreenEdge, 46, 320, 0x3a4a6a, 0, ""},
        {"IMAGE_LOAD_DUSKLEN_BACK", Art::Backdrop, 480, 320, 0x2a1a5a, 0, ""},
        {"IMAGE_LOAD_DUSKLEN_FRONT_TOP_WIDE", Art::ScreenEdge, 568, 40, 0x1a1030, 0, ""},
        {"IMAGE_LOAD_DUSKLEN_FRONT_TOP", Art::ScreenEdge, 480, 40, 0x1a1030, 0, ""},
        {"IMAGE_LOAD_DUSKLEN_FRONT_WIDE", Art::Hills, 568, 280, 0x1a1030, 0, ""},
        {"IMAGE_LOAD_DUSKLEN_FRONT", Art::Hills, 480, 280, 0x1a1030, 0, ""},
        {"IMAGE_LOAD_DUSKLEN_HILL", Art::Hills, 480, 140, 0x2a2050, 0, ""},
        {"IMAGE_LOAD_DUSKLEN_BALL", Art::Orb, 24, 24, 0xc8b8ff, 0, ""},
        {"IMAGE_LOAD_DUSKLEN_LOADINGBAR", Art::Bar, 214, 14, 0x8a6ae8, 0, ""},
        {"IMAGE_LOAD_DUSKLEN_LOGO_OVERLAY", Art::Glow, 300, 80, 0xc8b8ff, 0, ""},
        {"IMAGE_LOAD_DUSKLEN_LOGO", Art::Label, 300, 80, 0xe0d8ff, 0x2a1a5a, "SKELVANDER"},
        {"IMAGE_LOAD_DUSKLEN_MOON", Art::Moon, 64, 64, 0xf0ecd0, 0, ""},
        {"IMAGE_LOAD_BACK", Art::Backdrop, 480, 320, 0x4aa0e8, 0, ""},
        {"IMAGE_LOAD_BALL", Art::Orb, 24, 24, 0xd8dde6, 0, ""},
        {"IMAGE_LOAD_HILL", Art::Hills, 480, 140, 0x3a9a4a, 0, ""},
        {"IMAGE_LOAD_LIGHTS", Art::Glow, 8, 14, 0xfff27a, 0, "", 5, 1},
        {"IMAGE_LOAD_LOGO", Art::Label, 300, 80, 0xffe060, 0x8a3a10, "SKELVANDER"},
        // The bar's frame under its 25 lights, and the start button that covers it when loading
        // is done: two looks stacked, normal above the finger-over look.
        {"IMAGE_LOAD_OVERLAY", Art::Bar, 214, 36, 0x6a4a2a, 0, ""},
        {"IMAGE_LOAD_PLAYNOW", Art::Button, 204, 40, 0x3ab04a, 0, "PLAY NOW", 1, 2},
        {"IMAGE_LOAD_QUELVE", Art::Label, 160, 40, 0xffffff, 0x204080, "QUELVE"},
        {"IMAGE_LOAD_SHADOW", Art::Glow, 308, 44, 0x000000, 0, ""},
        {"IMAGE_LOAD_SUNGLOW_LOAD", Art::Glow, 420, 410, 0xfff0a0, 0, ""},
        {"IMAGE_LOAD_SUNHEAD", Art::Sun, 64, 64, 0xffd040, 0, ""},
        {"IMAGE_LOAD_TM", Art::Label, 16, 10, 0xffe060, 0x8a3a10, "TM", 1, 2},
        {"IMAGE_MM_DUSKLEN_BACKGROUND", Art::Backdrop, 480, 320, 0x2a1a5a, 0, ""},
        {"IMAGE_MM_DUSKLEN_MOON", Art::Moon, 64, 64, 0xf0ecd0, 0, ""},
        {"IMAGE_MM_DUSKLEN_MOREGAMES_BUTTON", Art::Button, 120, 32, 0x4e2494, 0, "MORE GAMES", 1, 2},
        {"IMAGE_MM_MOREGAMES_BUTTON", Art::Button, 120, 32, 0x2a9a5a, 0, "MORE GAMES", 1, 2},
        {"IMAGE_MM_BACKGROUND", Art::Backdrop, 480, 320, 0x4aa0e8, 0, ""},
        {"IMAGE_MM_BLANKSUN", Art::Sun, 96, 96, 0xffd040, 0, ""},
        // Anything else: a glossy tile
        {"*", Art::Gem, 32, 32, 0, 0, ""},
    };
    return rows;
}

int LastNumber(const std::string& name)
{
    size_t end = name.size();
    while (end > 0 && !std::isdigit(static_cast<unsigned char>(name[end - 1])))
        --end;
    size_t begin = end;
    while (begin > 0 && std::isdigit(static_cast<unsigned char>(name[begin - 1])))
        --begin;
    if (begin == end)
        return -1;
    return std::stoi(name.substr(begin, end - begin));
}

uint32_t HashColour(const std::string& name)
{
    uint32_t h = 2166136261u;
    for (unsigned char c : name)
        h = (h ^ c) * 16777619u;
    return kPegPalette[h % 8];
}

// Bonus texts: IMAGE_BONUS_05_100000 reads "100,000".
std::string BonusLabel(const std::string& name)
{
    size_t last = name.rfind('_');
    std::string digits;
    for (char c : name.substr(last + 1))
        if (std::isdigit(static_cast<unsigned char>(c)))
            digits += c;
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i)
    {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += ',';
        out += digits[i];
    }
    return out;
}

} // namespace

bool MatchPattern(const std::string& pattern, const std::string& name)
{
    // Iterative wildcard match with backtracking to the last '*'.
    size_t p = 0, n = 0, star = std::string::npos, mark = 0;
    while (n < name.size())
    {
        if (p < pattern.size() && pattern[p] == '*')
        {
            star = p++;
            mark = n;
        }
        else if (p < pattern.size() && pattern[p] == name[n])
        {
            ++p;
            ++n;
        }
        else if (star != std::string::npos)
        {
            p = star + 1;
            n = ++mark;
        }
        else
            return false;
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

std::vector<std::string> ShadowedStyleNames()
{
    std::vector<std::string> shadowed;
    const std::vector<StyleRow>& table = StyleTable();
    for (size_t i = 0; i < table.size(); ++i)
    {
        const std::string name = table[i].pattern;
        if (name.find('*') != std::string::npos)
            continue;
        for (size_t earlier = 0; earlier < i; ++earlier)
            if (MatchPattern(table[earlier].pattern, name))
            {
                shadowed.push_back(name + " (taken by " + table[earlier].pattern + ")");
                break;
            }
    }
    return shadowed;
}

ArtStyle StyleFor(const std::string& name)
{
    for (const StyleRow& row : StyleTable())
    {
        if (!MatchPattern(row.pattern, name))
            continue;
        ArtStyle s;
        s.art = row.art;
        s.celW = row.w;
        s.celH = row.h;
        s.colour = row.colour;
        s.colour2 = row.colour2;
        s.label = row.label;
        s.cols = row.cols;
        s.rows = row.rows;
        s.fillAlpha = row.fillAlpha;
        s.letters = row.letters;
        s.marginX = row.marginX;
        s.marginRight = row.marginRight < 0 ? row.marginX : row.marginRight;
        s.marginTop = row.marginTop;
        const int number = LastNumber(name);
        s.variant = number < 0 ? 0 : number;
        if (s.colour == kPalette)
            s.colour = kPegPalette[(number < 0 ? 0 : number) % 8];
        else if (s.colour == kTheme)
        {
            // IMAGE_IP_<n>_... takes set n's colour, the shared IMAGE_IP_... set entry 0.
            int set = 0;
            if (name.rfind("IMAGE_IP_", 0) == 0 && name.size() > 9 &&
                std::isdigit(static_cast<unsigned char>(name[9])))
                set = std::stoi(name.substr(9));
            s.colour = kThemePalette[set % 11];
        }
        else if (s.colour == 0 && s.art == Art::Gem)
            s.colour = HashColour(name);
        if (s.art == Art::Label && s.label.empty() && name.rfind("IMAGE_BONUS_", 0) == 0)
            s.label = BonusLabel(name);
        return s;
    }
    return ArtStyle{};
}

} // namespace Vask::Bundle
