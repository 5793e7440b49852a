/*
 * Checks the bundle that the build wrote against the catalogue it was made from. The main fixture
 * loads the catalogue once, parses one manifest for each resolution and indexes its entries by
 * folder and resource id. The tests look up entries there, then open the pictures, font
 * descriptions and sounds they name to check sizes, pixels, layers and formats. The index points
 * into the parsed trees, so the two must live and go together. The tests at the end instead run
 * the generator into temporary folders, to check that it repeats itself and reports failures.
 */
#include "FontDescChecker.h"

#include "tools/gencatalogue/CatalogueTable.h"
#include "tools/mkbundle/Bundle.h"
#include "tools/mkbundle/EmitterImages.h"
#include "tools/mkbundle/Fonts.h"
#include "tools/mkbundle/Images.h"
#include "tools/mkbundle/Sounds.h"

#include <cairo.h>
#include <expat.h>
#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

namespace Vask::BundleTest
{

namespace
{

namespace fs = std::filesystem;
using Bundle::Resolutions;

// The build's font folder: the faces fontconfig found at configure time (tools/mkbundle).
const std::string kFontDir = VaskTest::InBinaryDir("fonts");

// An element of a parsed XML document. A node owns its children through pointers, so its address
// stays the same while the vectors around it grow, and both the parent links and the index of
// entries rely on that.
struct Node
{
    std::string name;
    std::map<std::string, std::string> attrs;
    std::vector<std::unique_ptr<Node>> children;
    // Null for the nameless root that ReadXml puts above the document element; an element read
    // from the file has a parent.
    Node* parent = nullptr;
};

// Reads an XML file into a tree; null with a message when it is not well-formed.
std::unique_ptr<Node> ReadXml(const std::string& path, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string text = ss.str();
    auto root = std::make_unique<Node>();
    // Tracks the element that is open at the moment. The parser is given the address of this
    // variable, so both handlers move the same pointer: down at a start tag and back up at an end
    // tag.
    Node* current = root.get();
    XML_Parser parser = XML_ParserCreate("UTF-8");
    XML_SetUserData(parser, &current);
    XML_SetElementHandler(
        parser,
        [](void* data, const XML_Char* name, const XML_Char** attrs)
        {
            Node*& cur = *static_cast<Node**>(data);
            auto node = std::make_unique<Node>();
            node->name = name;
            node->parent = cur;
            // Expat passes attributes as alternating names and values ended by a null pointer,
            // hence the step of two.
            for (int i = 0; attrs[i]; i += 2)
                node->attrs[attrs[i]] = attrs[i + 1];
            cur->children.push_back(std::move(node));
            // The local pointer was moved from and is null by now, so the address comes from the
            // vector.
            cur = cur->children.back().get();
        },
        [](void* data, const XML_Char*)
        {
            Node*& cur = *static_cast<Node**>(data);
            cur = cur->parent;
        });
    // The last argument marks the text as complete, so an element left open is an error. A file
    // that could not be opened arrives here as empty text, which Expat rejects too, so it is
    // reported through the same path.
    const bool ok = XML_Parse(parser, text.data(), static_cast<int>(text.size()), 1) == XML_STATUS_OK;
    if (!ok)
        error = std::string(XML_ErrorString(XML_GetErrorCode(parser))) + " at line " +
                std::to_string(XML_GetCurrentLineNumber(parser));
    // The message above is built first because the error code and line number are read from the
    // parser.
    XML_ParserFree(parser);
    return ok ? std::move(root) : nullptr;
}

// A missing attribute or one that does not start with a number throws, which the test framework
// reports as a failure of the running test.
int Int(const Node& n, const char* attr)
{
    return std::stoi(n.attrs.at(attr));
}

// One manifest entry as found in a manifest.
struct Entry
{
    // Not owned: it points into a tree held by sManifests and is valid only as long as that tree
    // is.
    const Node* node;
    std::string group;
    std::string atlas; // parent atlas of an atlas-entry
};

class BundleTest : public ::testing::Test
{
  protected:
    // Parses the manifests once for the suite and builds the index that the tests use. Entries
    // inside an atlas are indexed beside the atlas itself, so a resource is found by id wherever
    // it stands in the manifest.
    static void SetUpTestSuite()
    {
        sTable = std::make_unique<Catalogue::Table>(
            Catalogue::ReadTable(std::string(VASK_SOURCE_DIR) + "/data/catalogue/resources.txt"));
        // The bundle the build wrote (the test target depends on it).
        sDir = fs::path(VASK_BINARY_DIR) / "bundle";
        for (const Bundle::Resolution& res : Resolutions())
        {
            std::string error;
            auto doc = ReadXml((sDir / ("data_res/" + res.folder + "manifest.xml")).string(), error);
            ASSERT_TRUE(doc) << res.folder << ": " << error;
            auto& entries = sEntries[res.folder];
            // The tree's root stands above the document, so it has exactly one child, the manifest
            // element.
            ASSERT_EQ(doc->children.size(), 1u);
            const Node& manifest = *doc->children[0];
            ASSERT_EQ(manifest.name, "ResourceManifest");
            for (const auto& group : manifest.children)
            {
                ASSERT_EQ(group->name, "Resources");
                for (const auto& item : group->children)
                {
                    // The index is keyed by id, so if an id appeared twice in a manifest the later
                    // entry would replace the earlier one.
                    entries[item->attrs.at("id")] = Entry{item.get(), group->attrs.at("id"), ""};
                    for (const auto& sub : item->children)
                        entries[sub->attrs.at("id")] =
                            Entry{sub.get(), group->attrs.at("id"), item->attrs.at("id")};
                }
            }
            // Only the ownership of the root moves; the nodes stay where they are and the entries
            // just stored keep pointing at them.
            sManifests[res.folder] = std::move(doc);
        }
    }

    static void TearDownTestSuite()
    {
        // Trees and index are cleared together, since the entries mean nothing without the nodes
        // they point to.
        sManifests.clear();
        sEntries.clear();
    }

    static std::string File(const std::string& relative) { return (sDir / relative).string(); }

    // Gives an empty string when the file cannot be opened, so callers that compare contents also
    // check for emptiness.
    static std::string Contents(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    // A font description of the bundle, checked against the sheets beside it.
    static FontCheck CheckBundleFont(const fs::path& path)
    {
        // Sheet names in a description are relative to the description's own folder, so the
        // callback joins them to it before reading the size.
        return CheckFontDescription(Contents(path), [&](const std::string& name, int& w, int& h)
                                    { return PngSize((path.parent_path() / name).string(), w, h); });
    }

    static inline std::unique_ptr<Catalogue::Table> sTable;
    static inline fs::path sDir;
    static inline std::map<std::string, std::unique_ptr<Node>> sManifests;
    // The folder keys keep their trailing slash, as in "480x320/"; a lookup without it would
    // create an empty entry.
    static inline std::map<std::string, std::map<std::string, Entry>> sEntries; // folder -> id -> entry
};

TEST_F(BundleTest, ManifestListsEveryResourceInItsGroupWithItsFile)
{
    // Maps the catalogue's kinds to the manifest's element names. It is read with at(), so a kind
    // without a row here throws.
    const std::map<Catalogue::Kind, std::string> element = {{Catalogue::Kind::Font, "font"},
                                                            {Catalogue::Kind::Image, "image"},
                                                            {Catalogue::Kind::Atlas, "atlas"},
                                                            {Catalogue::Kind::Sound, "sound"}};
    for (const Bundle::Resolution& res : Resolutions())
    {
        const auto& entries = sEntries[res.folder];
        size_t listed = 0;
        for (const Catalogue::Resource& r : sTable->resources)
        {
            SCOPED_TRACE(res.folder + " " + r.name);
            const auto it = entries.find(r.name);
            ASSERT_NE(it, entries.end());
            ++listed;
            const Entry& e = it->second;
            if (!r.atlas.empty())
            {
                EXPECT_EQ(e.node->name, "atlas-entry");
                EXPECT_EQ(e.atlas, r.atlas);
                EXPECT_EQ(e.group, sTable->FindResource(r.atlas)->group);
                // A picture inside an atlas is described by its place in the atlas, so the path
                // checks below do not apply to it.
                continue;
            }
            EXPECT_EQ(e.node->name, element.at(r.kind));
            EXPECT_EQ(e.group, r.group);
            const std::string path = e.node->attrs.at("path");
            EXPECT_TRUE(fs::is_regular_file(File(path))) << path;
            // Sounds are exempt because their files do not depend on the resolution: they lie
            // under names such as "sounds/SOUND_PEGHIT.wav", with no folder for the size.
            if (r.kind != Catalogue::Kind::Sound)
            {
                EXPECT_NE(path.find(res.folder), std::string::npos) << path;
            }
        }
        // By now each catalogue name has been found, so an equal count leaves no room for further
        // entries in the manifest.
        EXPECT_EQ(listed, entries.size()) << "the manifest lists resources the catalogue does not have";
    }
}

// Walks catalogue and manifest side by side by position, so a right set in the wrong order fails:
// groups as in the table, resources as in the group's members, and atlas entries as in the
// unpacker's sub-images.
TEST_F(BundleTest, ManifestKeepsFetchAndUnpackOrder)
{
    const Node& manifest = *sManifests["480x320/"]->children[0];
    // The sizes are asserted before the loops, because the loops index both sides with the same
    // counter.
    ASSERT_EQ(manifest.children.size(), sTable->groups.size());
    for (size_t g = 0; g < sTable->groups.size(); ++g)
    {
        const Catalogue::Group& group = sTable->groups[g];
        const Node& node = *manifest.children[g];
        ASSERT_EQ(node.attrs.at("id"), group.name);
        ASSERT_EQ(node.children.size(), group.members.size()) << group.name;
        for (size_t i = 0; i < group.members.size(); ++i)
        {
            const Catalogue::Resource& r = *sTable->FindResource(group.members[i]);
            EXPECT_EQ(node.children[i]->attrs.at("id"), r.name);
            if (r.kind != Catalogue::Kind::Atlas)
                continue;
            // An unpacker names its atlas, not the other way round, so the list is searched for
            // the one that belongs to this atlas.
            for (const Catalogue::Unpacker& u : sTable->unpackers)
                if (u.atlas == r.name)
                {
                    ASSERT_EQ(node.children[i]->children.size(), u.subImages.size()) << r.name;
                    for (size_t k = 0; k < u.subImages.size(); ++k)
                        EXPECT_EQ(node.children[i]->children[k]->attrs.at("id"),
                                  sTable->FindResource(u.subImages[k])->name);
                }
        }
    }
}

// Checks that each image can be cut into whole cels, and that the grid agrees with whatever the
// catalogue states about it.
TEST_F(BundleTest, CelGridsFollowTheCatalogueAndDivideTheImages)
{
    for (const Bundle::Resolution& res : Resolutions())
        for (const Catalogue::Resource& r : sTable->resources)
        {
            if (r.kind != Catalogue::Kind::Image)
                continue;
            SCOPED_TRACE(res.folder + " " + r.name);
            const Node& n = *sEntries[res.folder].at(r.name).node;
            const int rows = Int(n, "rows"), cols = Int(n, "cols");
            int w = 0, h = 0;
            if (r.atlas.empty())
            {
                // A picture with its own file is measured from the PNG itself; one inside an atlas
                // has only the size given in its manifest entry.
                ASSERT_TRUE(PngSize(File(n.attrs.at("path")), w, h));
            }
            else
            {
                w = Int(n, "width");
                h = Int(n, "height");
            }
            // Fatal, because rows and columns are divisors below and a zero would crash the test.
            ASSERT_GT(rows, 0);
            ASSERT_GT(cols, 0);
            EXPECT_GT(w, 0);
            EXPECT_GT(h, 0);
            // A remainder would leave cels of uneven width: 100 pixels in 3 columns, for instance,
            // leave one over.
            EXPECT_EQ(w % cols, 0);
            EXPECT_EQ(h % rows, 0);
            // Zero in the grid, cel count or minimum means that the catalogue makes no such
            // statement, so each check runs only for a positive value.
            if (r.gridCols > 0)
            {
                EXPECT_EQ(cols, r.gridCols);
                EXPECT_EQ(rows, r.gridRows);
            }
            if (r.cels > 0)
            {
                EXPECT_EQ(rows * cols, r.cels);
            }
            if (r.minCels > 0)
            {
                EXPECT_GE(rows * cols, r.minCels);
            }
        }
}

// The pictures drawn for the whole display, and the menu's masters standing on its bottom edge
// (with the atlases that hold them), where a folder's displays are larger than its layout.
bool DrawnForTheDisplay(const std::string& id)
{
    // Names are matched whole. A picture or atlas whose size follows the display must be listed
    // here, or the doubling test will hold it to twice its base size.
    static const std::vector<std::string> ids = {"IMAGE_MM_BACKGROUND",
                                                 "IMAGE_MM_DUSKLEN_BACKGROUND",
                                                 "IMAGE_LOAD_DUSKLEN_FRONT_TOP",
                                                 "IMAGE_LOAD_DUSKLEN_FRONT",
                                                 "IMAGE_LOAD_DUSKLEN_FRONT_WIDE",
                                                 "IMAGE_MM_OSKEL",
                                                 "IMAGE_MM_DUSKLEN_OSKEL",
                                                 "IMAGE_MM_MAINMENU",
                                                 "IMAGE_MM_DUSKLEN_MAINMENUDUSKLEN",
                                                 "IMAGE_LOAD_BACK",
                                                 "IMAGE_LOAD_DUSKLEN_BACK",
                                                 "IMAGE_LOAD_HILL",
                                                 "IMAGE_LOAD_DUSKLEN_HILL"};
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Everything not exempted must double exactly. For atlas entries that includes the position, so an
// atlas has the same arrangement in each folder, while rows and columns stay unchanged.
TEST_F(BundleTest, LargerFoldersAreTwiceTheBase)
{
    const auto& base = sEntries["480x320/"];
    for (const char* folder : {"960x640/", "1024x768/"})
        for (const auto& [id, e] : sEntries[folder])
        {
            SCOPED_TRACE(std::string(folder) + id);
            if (DrawnForTheDisplay(id))
                continue;
            // An id that exists only in the larger folder makes this lookup throw and so fails the
            // test.
            const Entry& b = base.at(id);
            if (e.node->name == "atlas-entry")
            {
                for (const char* attr : {"x", "y", "width", "height"})
                    EXPECT_EQ(Int(*e.node, attr), 2 * Int(*b.node, attr)) << attr;
                EXPECT_EQ(e.node->attrs.at("rows"), b.node->attrs.at("rows"));
                EXPECT_EQ(e.node->attrs.at("cols"), b.node->attrs.at("cols"));
            }
            else if (e.node->name == "image" || e.node->name == "atlas")
            {
                // Images and atlases are measured from their files. Fonts and sounds match neither
                // branch and are passed over.
                int w = 0, h = 0, bw = 0, bh = 0;
                ASSERT_TRUE(PngSize(File(e.node->attrs.at("path")), w, h));
                ASSERT_TRUE(PngSize(File(b.node->attrs.at("path")), bw, bh));
                EXPECT_EQ(w, 2 * bw);
                EXPECT_EQ(h, 2 * bh);
            }
        }
}

// The main menu draws its background centred at the top, the night foreground's two images from
// the top-left corner down, and its master centred on the bottom edge. In every folder they cover
// the display (the 1024x768 display is taller and wider than the 960x640 layout it holds; the
// background of the 960x640 folder also covers the 1136x640 display), and the master's head
// stands where the layout has it: as far below the layout's top as at 960x640. The loading
// screen's backdrops, drawn centred like the menu's, cover the display the same way, and its hills
// span the widest display along the bottom edge.
TEST_F(BundleTest, MenuPicturesCoverTheDisplay)
{
    // A failed assertion leaves only this lambda, not the test around it. The callers start their
    // sizes at zero, and the comparisons that follow still run.
    auto pngSize = [&](const std::string& folder, const char* id, int& w, int& h)
    { ASSERT_TRUE(PngSize(File(sEntries[folder].at(id).node->attrs.at("path")), w, h)) << id; };
    // Filled in the pass for 960x640 and read in the pass for 1024x768, so Resolutions() has to
    // list them in that order; otherwise the lookups would give zero.
    std::map<std::string, int> layoutMasterW, layoutMasterH; // in the 960x640 folder, by id
    for (const Bundle::Resolution& res : Resolutions())
    {
        SCOPED_TRACE(res.folder);
        for (const char* id : {"IMAGE_MM_BACKGROUND", "IMAGE_MM_DUSKLEN_BACKGROUND", "IMAGE_LOAD_BACK",
                               "IMAGE_LOAD_DUSKLEN_BACK"})
        {
            int w = 0, h = 0;
            pngSize(res.folder, id, w, h);
            EXPECT_EQ(w, res.widestDisplay) << id;
            EXPECT_EQ(h, res.displayHeight) << id;
        }
        for (const char* id : {"IMAGE_LOAD_HILL", "IMAGE_LOAD_DUSKLEN_HILL"})
        {
            int w = 0, h = 0, baseW = 0, baseH = 0;
            pngSize(res.folder, id, w, h);
            pngSize("480x320/", id, baseW, baseH);
            // The hills take their width from the widest display but their height from the base
            // picture times the scale, so the two directions follow different rules.
            EXPECT_EQ(w, res.widestDisplay) << id;
            EXPECT_EQ(h, baseH * res.scale) << id << " keeps its height";
        }
        int topW = 0, topH = 0, lowW = 0, lowH = 0;
        pngSize(res.folder, "IMAGE_LOAD_DUSKLEN_FRONT_TOP", topW, topH);
        pngSize(res.folder, "IMAGE_LOAD_DUSKLEN_FRONT", lowW, lowH);
        EXPECT_EQ(topW, res.displayWidth);
        EXPECT_EQ(lowW, res.displayWidth);
        // The two halves are stacked, so their heights must add up to the display exactly, with
        // neither a gap nor an overlap.
        EXPECT_EQ(topH + lowH, res.displayHeight);
        // The menu's masters on the taller display are drawn larger, width and height alike, so
        // that the lectern keeps its shape down to the screen's foot.
        for (const char* id : {"IMAGE_MM_OSKEL", "IMAGE_MM_DUSKLEN_OSKEL"})
        {
            const int masterW = Int(*sEntries[res.folder].at(id).node, "width");
            const int masterH = Int(*sEntries[res.folder].at(id).node, "height");
            const int layoutH = 320 * res.scale;
            if (res.folder == "960x640/")
            {
                layoutMasterW[id] = masterW;
                layoutMasterH[id] = masterH;
            }
            else if (res.folder == "1024x768/")
            {
                // With a scale of 2 the layout is 640 high, so a display of 768 gives a factor of
                // 1.2 for both width and height. The tolerance of 2 pixels leaves room for
                // rounding.
                const double taller = double(res.displayHeight) / layoutH;
                EXPECT_NEAR(masterH, layoutMasterH[id] * taller, 2) << id;
                EXPECT_NEAR(masterW, layoutMasterW[id] * taller, 2) << id;
            }
        }
    }
}

TEST_F(BundleTest, AtlasEntriesLieInsideTheirAtlasAndDoNotOverlap)
{
    for (const Bundle::Resolution& res : Resolutions())
        for (const auto& [id, e] : sEntries[res.folder])
        {
            if (e.node->name != "atlas")
                continue;
            SCOPED_TRACE(res.folder + id);
            int aw = 0, ah = 0;
            ASSERT_TRUE(PngSize(File(e.node->attrs.at("path")), aw, ah));
            // Holds the entries already seen in this atlas. Each new one is compared with these,
            // so every pair is tested once.
            std::vector<Bundle::Rect> rects;
            for (const auto& sub : e.node->children)
            {
                const Bundle::Rect r{Int(*sub, "x"), Int(*sub, "y"), Int(*sub, "width"), Int(*sub, "height")};
                EXPECT_GE(r.x, 0);
                EXPECT_GE(r.y, 0);
                EXPECT_LE(r.x + r.w, aw) << sub->attrs.at("id");
                EXPECT_LE(r.y + r.h, ah) << sub->attrs.at("id");
                for (const Bundle::Rect& o : rects)
                    EXPECT_FALSE(r.x < o.x + o.w && o.x < r.x + r.w && r.y < o.y + o.h && o.y < r.y + r.h)
                        << sub->attrs.at("id") << " overlaps another entry";
                rects.push_back(r);
            }
        }
}

// The board's bottom right corner, in base pixels: the camera button fills the slot below the fever
// meter and left of the right window (x 380 to 427, y 277 to the bottom at 320), and each of the
// meter's 25 lights is no taller than their 7.5-pixel spacing, so the meter ends above the button.
TEST_F(BundleTest, CameraButtonAndFeverLightsFitTheBoardsRightColumn)
{
    for (const Bundle::Resolution& res : Resolutions())
    {
        SCOPED_TRACE(res.folder);
        // Measures one cel, not the whole strip, by dividing the entry's size by its columns and
        // rows.
        auto size = [&](const std::string& id, int& w, int& h)
        {
            const auto found = sEntries[res.folder].find(id);
            // Asserted before the iterator is used; on failure only the lambda returns, with w and
            // h as they were.
            ASSERT_NE(found, sEntries[res.folder].end()) << id;
            // One cel: the camera button's normal and pressed looks stand side by side.
            w = Int(*found->second.node, "width") / Int(*found->second.node, "cols");
            h = Int(*found->second.node, "height") / Int(*found->second.node, "rows");
        };
        int w = 0, h = 0;
        size("IMAGE_IP_INSTANTREPLAY", w, h);
        // In base pixels the button must be 32 to 47 wide and at most 43 high, which is 427 - 380
        // and 320 - 277; the larger folders multiply these limits by their scale.
        EXPECT_GE(w, 32 * res.scale);
        EXPECT_LE(w, (427 - 380) * res.scale);
        EXPECT_LE(h, (320 - 277) * res.scale);
        size("IMAGE_INT_FEVERMETER", w, h);
        // Doubling both sides keeps the 7.5-pixel spacing in whole numbers: at scale 1 a light of
        // 7 passes with 14 against 15, and one of 8 fails with 16.
        EXPECT_LE(h * 2, 15 * res.scale);
    }
}

// A nine-slice image tiles when its middle third is the same all along each side.
TEST_F(BundleTest, NineSliceFramesTile)
{
    for (const Bundle::Resolution& res : Resolutions())
        for (const Catalogue::Resource& r : sTable->resources)
        {
            if (!r.nineSlice)
                continue;
            SCOPED_TRACE(res.folder + r.name);
            const Entry& e = sEntries[res.folder].at(r.name);
            // The pixel coordinates below are offsets into an atlas, so a nine-slice picture has
            // to be an atlas entry.
            ASSERT_FALSE(e.atlas.empty());
            const Node& atlas = *sEntries[res.folder].at(e.atlas).node;
            cairo_surface_t* s = cairo_image_surface_create_from_png(File(atlas.attrs.at("path")).c_str());
            ASSERT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS);
            const unsigned char* data = cairo_image_surface_get_data(s);
            const int stride = cairo_image_surface_get_stride(s);
            // The stride is in bytes and may exceed the width of a row, so the row is found in
            // bytes and only then read as 32-bit pixels.
            auto px = [&](int x, int y)
            { return reinterpret_cast<const uint32_t*>(data + size_t(y) * stride)[x]; };
            const int x0 = Int(*e.node, "x"), y0 = Int(*e.node, "y");
            const int w = Int(*e.node, "width"), h = Int(*e.node, "height");
            int opaque = 0;
            // Within each row the middle columns must equal the first of them. Any remainder of
            // the division belongs to the middle: for a width of 10, columns 3 to 6 are compared.
            for (int y = 0; y < h; ++y)
                for (int x = w / 3; x < w - w / 3; ++x)
                    EXPECT_EQ(px(x0 + x, y0 + y), px(x0 + w / 3, y0 + y)) << "row " << y << " column " << x;
            // The same rule turned round: within each column the middle rows must equal the first
            // of them.
            for (int x = 0; x < w; ++x)
                for (int y = h / 3; y < h - h / 3; ++y)
                {
                    EXPECT_EQ(px(x0 + x, y0 + y), px(x0 + x, y0 + h / 3)) << "column " << x << " row " << y;
                    // The top byte of a pixel is its alpha. A fully transparent picture would pass
                    // the comparisons above, so solid pixels are counted as well.
                    opaque += (px(x0 + x, y0 + y) >> 24) == 0xff;
                }
            EXPECT_GT(opaque, 0) << "the frame has no visible border";
            cairo_surface_destroy(s);
        }
}

// The menu and the loading screen turn the sun glow about (394, 383) times the display height
// over 600: the burst's brightest middle lies there in every folder, 1024x768 included.
TEST_F(BundleTest, SunGlowBurstsFromItsPivot)
{
    for (const Bundle::Resolution& res : Resolutions())
    {
        SCOPED_TRACE(res.folder);
        const Entry& e = sEntries[res.folder].at("IMAGE_LOAD_SUNGLOW_LOAD");
        ASSERT_EQ(e.node->name, "image");
        cairo_surface_t* s = cairo_image_surface_create_from_png(File(e.node->attrs.at("path")).c_str());
        ASSERT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS);
        const unsigned char* data = cairo_image_surface_get_data(s);
        const int stride = cairo_image_surface_get_stride(s);
        const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
        // Reads the alpha as the fourth byte of a pixel, which is where Cairo's 32-bit format has
        // it on a little-endian machine.
        auto alpha = [&](int x, int y) { return int(data[size_t(y) * stride + size_t(x) * 4 + 3]); };
        // The strongest alpha in the picture. It needs a pass of its own, because the limit for
        // the second pass depends on it.
        int top = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                top = std::max(top, alpha(x, y));
        double sx = 0, sy = 0, n = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (alpha(x, y) * 10 >= top * 9)
                {
                    // The half moves the position from the pixel's corner to its middle.
                    sx += x + 0.5;
                    sy += y + 0.5;
                    n += 1;
                }
        // Guards the divisions below, which would have no meaning without a pixel.
        ASSERT_GT(n, 0);
        // For a display 320 high the pivot lies at about (210.1, 204.3), and the average may be up
        // to 3 pixels away in each direction.
        EXPECT_NEAR(sx / n, 394.0 * res.displayHeight / 600.0, 3.0);
        EXPECT_NEAR(sy / n, 383.0 * res.displayHeight / 600.0, 3.0);
        cairo_surface_destroy(s);
    }
}

// The trophy room draws stage badges mirrored beside the originals: each badge reads the same
// both ways (a digit on a badge would show mirror-written).
TEST_F(BundleTest, StageBadgesAreTheSameMirrored)
{
    for (const Bundle::Resolution& res : Resolutions())
        for (int badge = 0; badge < 10; ++badge)
        {
            const std::string id = "IMAGE_TR_BADGE0" + std::to_string(badge);
            SCOPED_TRACE(res.folder + id);
            const Entry& e = sEntries[res.folder].at(id);
            // Either the badge's own picture or the atlas that holds it is opened. The offsets
            // below are zero in the first case, so the same pixel arithmetic serves both.
            const Node& png = e.atlas.empty() ? *e.node : *sEntries[res.folder].at(e.atlas).node;
            const int x0 = e.atlas.empty() ? 0 : Int(*e.node, "x");
            const int y0 = e.atlas.empty() ? 0 : Int(*e.node, "y");
            cairo_surface_t* s = cairo_image_surface_create_from_png(File(png.attrs.at("path")).c_str());
            ASSERT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS);
            const int w = e.atlas.empty() ? cairo_image_surface_get_width(s) : Int(*e.node, "width");
            const int h = e.atlas.empty() ? cairo_image_surface_get_height(s) : Int(*e.node, "height");
            const unsigned char* data = cairo_image_surface_get_data(s);
            const int stride = cairo_image_surface_get_stride(s);
            auto at = [&](int x, int y) { return data + size_t(y0 + y) * stride + size_t(x0 + x) * 4; };
            int opaque = 0, differing = 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                {
                    opaque += at(x, y)[3] > 128 ? 1 : 0;
                    // The partner of column x is w - 1 - x, so in a width of 10 column 0 is held
                    // against column 9. Channels may differ by up to 24 of 255, and the break
                    // counts a pixel once however many of its channels differ.
                    for (int c = 0; c < 4; ++c)
                        if (std::abs(int(at(x, y)[c]) - int(at(w - 1 - x, y)[c])) > 24)
                        {
                            ++differing;
                            break;
                        }
                }
            // An empty badge would be symmetrical too, so more than a quarter of its area must
            // have an alpha above 128.
            EXPECT_GT(opaque, w * h / 4) << "the badge shows something";
            EXPECT_EQ(differing, 0);
            cairo_surface_destroy(s);
        }
}

// Every emitter picture is a square PNG in each folder, scaled with it, and shows something.
// The splash pictures at the bundle's root: landscape, opaque, the tall one at the 568-point
// screen's pixel size.
TEST_F(BundleTest, SplashPicturesAreOpaqueLandscapes)
{
    // The second size is 568 by 320 points at two pixels a point, which gives 1136 by 640.
    const struct
    {
        const char* name;
        int width, height;
    } pictures[] = {{"Default.png", 480, 320}, {"Default-568h@2x.png", 1136, 640}};
    for (const auto& picture : pictures)
    {
        SCOPED_TRACE(picture.name);
        int w = 0, h = 0;
        ASSERT_TRUE(PngSize(File(picture.name), w, h));
        EXPECT_EQ(w, picture.width);
        EXPECT_EQ(h, picture.height);
        cairo_surface_t* s = cairo_image_surface_create_from_png(File(picture.name).c_str());
        ASSERT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS);
        const unsigned char* data = cairo_image_surface_get_data(s);
        const int stride = cairo_image_surface_get_stride(s);
        // Counting the pixels that are not fully opaque gives a single failure with their number
        // instead of one message for each pixel.
        int transparent = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                transparent +=
                    (reinterpret_cast<const uint32_t*>(data + size_t(y) * stride)[x] >> 24) != 0xFF;
        EXPECT_EQ(transparent, 0);
        cairo_surface_destroy(s);
    }
}

TEST_F(BundleTest, EmitterPicturesInEveryFolder)
{
    // The order of the list is part of the check: this name must stay in first place.
    ASSERT_EQ(Bundle::EmitterImageNames().front(), "feverglowstar");
    for (const Bundle::Resolution& res : Resolutions())
        for (const std::string& name : Bundle::EmitterImageNames())
        {
            SCOPED_TRACE(res.folder + name);
            const std::string path = File("images/" + res.folder + "emitters/" + name + ".png");
            int w = 0, h = 0, bw = 0, bh = 0;
            ASSERT_TRUE(PngSize(path, w, h));
            // The picture in the 480x320 folder is the measure for the other folders; in that
            // folder itself the comparison is with the same file.
            ASSERT_TRUE(PngSize(File("images/480x320/emitters/" + name + ".png"), bw, bh));
            EXPECT_EQ(w, h);
            EXPECT_EQ(w, bw * res.scale);
            cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
            ASSERT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS);
            const unsigned char* data = cairo_image_surface_get_data(s);
            const int stride = cairo_image_surface_get_stride(s);
            int visible = 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    visible += (reinterpret_cast<const uint32_t*>(data + size_t(y) * stride)[x] >> 24) > 64;
            // Pixels with an alpha above 64 must cover more than a twentieth of the picture, so a
            // blank or nearly invisible one fails. For 64 by 64 pixels that means at least 205.
            EXPECT_GT(visible, w * h / 20);
            cairo_surface_destroy(s);
        }
}

// Checks each font description in three steps: the checker's own findings, then the set of layers
// and their tags, then the glyph boxes of each layer against those of MAIN.
TEST_F(BundleTest, FontDescriptionsUseTheCommandSetAndStayInsideTheirSheets)
{
    for (const Bundle::Resolution& res : Resolutions())
        for (const auto& [id, e] : sEntries[res.folder])
        {
            if (e.node->name != "font")
                continue;
            SCOPED_TRACE(res.folder + id);
            const fs::path path = File(e.node->attrs.at("path"));
            const FontCheck check = CheckBundleFont(path);
            // The message is put together only when the check fails, so front() is never called on
            // an empty list.
            EXPECT_TRUE(check.errors.empty()) << check.errors.front();
            const size_t chars = Bundle::FontCharacters().size();
            // Each layer must hold a rectangle for every character, so a font with three layers
            // has three times as many rectangles as there are characters.
            EXPECT_EQ(check.glyphRects, int(chars * check.layers.size()));
            EXPECT_EQ(check.layers.size(), check.layerImages.size()) << "a layer without a glyph sheet";
            if (id == "FONT_BUTTON")
            {
                EXPECT_EQ(check.layers.size(), 3u);
            }
            // The font's id decides what it must contain: an outlined or gradient font needs a
            // layer named OUTLINE.
            const bool outline =
                id.find("OUTLINE") != std::string::npos || id.find("GRAD") != std::string::npos;
            if (outline)
            {
                EXPECT_NE(std::find(check.layers.begin(), check.layers.end(), "OUTLINE"), check.layers.end());
            }
            // A layer drawn only for a tag stands alone: every other layer gives way to it.
            const auto tagsOf = [](const auto& byLayer, const std::string& layer)
            {
                // A layer without an entry gives an empty list, so a layer lacking the tag
                // compares as unequal below instead of throwing.
                const auto it = byLayer.find(layer);
                return it != byLayer.end() ? it->second : std::vector<std::string>{};
            };
            // For each layer that requires tags, every other layer must exclude exactly the same
            // ones. In FONT_OVERLOAD10 the layer VARIANT requires NAMEPLATE, so the others must
            // exclude NAMEPLATE; otherwise both would be drawn over each other.
            for (const auto& [layer, tags] : check.requiredTags)
                for (const std::string& other : check.layers)
                    if (other != layer)
                    {
                        EXPECT_EQ(tagsOf(check.excludedTags, other), tags) << other;
                    }
            if (id == "FONT_OVERLOAD10")
            {
                EXPECT_EQ(tagsOf(check.requiredTags, "VARIANT"), (std::vector<std::string>{"NAMEPLATE"}));
            }
            // The layers line up: every layer advances alike, and an outline covers its letter.
            const auto& main = check.glyphs.at("MAIN");
            for (const auto& [layer, glyphs] : check.glyphs)
            {
                // A layer that needs a tag is drawn in place of the others and not on top of them,
                // so it does not have to line up with MAIN.
                if (check.requiredTags.count(layer) != 0)
                {
                    continue;
                }
                EXPECT_EQ(check.layerAscents.at(layer), check.layerAscents.at("MAIN")) << layer;
                for (const auto& [ch, box] : glyphs)
                {
                    const GlyphBox& m = main.at(ch);
                    EXPECT_EQ(box.width, m.width) << layer << " " << ch;
                    // Only outlines have to enclose the letter, and a character without ink, whose
                    // box has no width, has nothing to enclose.
                    if (layer != "OUTLINE" || m.w == 0)
                    {
                        continue;
                    }
                    // Together the four checks say that the outline's box contains the letter's. A
                    // letter at offset 2 with a width of 10 ends at 12, so its outline must start
                    // at 2 or before and end at 12 or after.
                    EXPECT_LE(box.offsetX, m.offsetX) << ch;
                    EXPECT_LE(box.offsetY, m.offsetY) << ch;
                    EXPECT_GE(box.offsetX + box.w, m.offsetX + m.w) << ch;
                    EXPECT_GE(box.offsetY + box.h, m.offsetY + m.h) << ch;
                }
            }
            EXPECT_GT(main.at("A").width, 0);
            EXPECT_GT(main.at("A").h, 0);
            if (id.find("GRAD") != std::string::npos)
            {
                EXPECT_GE(check.layers.size(), 3u);
            }
        }
}

// Fonts drawn alike (the white fill of a plain font and of its outlined form, the shadow of the
// gradient fonts of one size) share one glyph sheet: no two sheets named by a folder's
// descriptions hold the same bytes, and fonts that share a sheet name it alike.
TEST_F(BundleTest, FontsDrawnAlikeShareOneGlyphSheet)
{
    for (const Bundle::Resolution& res : Resolutions())
    {
        SCOPED_TRACE(res.folder);
        std::map<std::string, std::vector<std::string>> users; // sheet path -> font:layer
        for (const auto& [id, e] : sEntries[res.folder])
        {
            if (e.node->name != "font")
                continue;
            const fs::path path = File(e.node->attrs.at("path"));
            const FontCheck check = CheckBundleFont(path);
            // The full path is the key, so fonts that name the same sheet in one folder meet in
            // one list.
            for (const auto& [layer, image] : check.layerImages)
                users[(path.parent_path() / image).string()].push_back(id + ":" + layer);
        }
        ASSERT_FALSE(users.empty());
        std::map<std::string, std::string> byBytes; // contents -> sheet path
        for (const auto& [sheet, fonts] : users)
        {
            const std::string bytes = Contents(sheet);
            // Unreadable sheets would all come back empty and be taken for copies of one another.
            ASSERT_FALSE(bytes.empty()) << sheet;
            // An insertion with contents already present changes nothing and returns the earlier
            // element, whose path then appears in the message.
            const auto [it, added] = byBytes.emplace(bytes, sheet);
            EXPECT_TRUE(added) << sheet << " holds the same glyphs as " << it->second;
        }
        const std::string folder = File(Bundle::FontFolder(res));
        // The list must match in order as well. The index is sorted by id, so the fonts were added
        // alphabetically. A further font that is drawn from this sheet has to be added here.
        EXPECT_EQ(users.at(folder + "FONT_CAPTION_Main.png"),
                  (std::vector<std::string>{"FONT_CAPTION:MAIN", "FONT_OVERLOAD12:MAIN",
                                            "FONT_OVERLOAD12OUTLINE:MAIN"}));
        EXPECT_EQ(users.at(folder + "FONT_OVERLOAD24GRAD1_Shadow.png").size(), 5u);
        EXPECT_EQ(users.at(folder + "FONT_OVERLOAD24GRAD1_Main.png"),
                  (std::vector<std::string>{"FONT_OVERLOAD24GRAD1:MAIN"}));
    }
}

// Opens each sound and music file, checks its container, sample format and rate, and reads it to
// the end to see that it is complete and audible.
TEST_F(BundleTest, SoundsAndMusicOpenWithSndfile)
{
    std::vector<std::pair<std::string, int>> files; // path, major format
    for (const auto& [id, e] : sEntries["480x320/"])
        if (e.node->name == "sound")
            files.emplace_back(e.node->attrs.at("path"), SF_FORMAT_WAV);
    // Music is not taken from the manifest but from the generator's own list, and it is expected
    // in a different container from the sounds.
    for (const std::string& music : Bundle::MusicFiles())
        files.emplace_back(music, SF_FORMAT_CAF);
    EXPECT_EQ(Bundle::MusicFiles().size(), 14u);
    for (const auto& [path, format] : files)
    {
        SCOPED_TRACE(path);
        // Zeroed because libsndfile expects an empty format field when it opens a file for
        // reading.
        SF_INFO info{};
        SNDFILE* f = sf_open(File(path).c_str(), SFM_READ, &info);
        ASSERT_NE(f, nullptr) << sf_strerror(nullptr);
        // The format value combines container and sample encoding, so each is masked out and
        // compared on its own.
        EXPECT_EQ(info.format & SF_FORMAT_TYPEMASK, format);
        EXPECT_EQ(info.format & SF_FORMAT_SUBMASK, SF_FORMAT_PCM_16);
        EXPECT_EQ(info.samplerate, Bundle::kSoundRate);
        // A fiftieth of the sample rate is 20 milliseconds, so a file must last longer than that.
        EXPECT_GT(info.frames, Bundle::kSoundRate / 50);
        // The buffer and the read call count single samples and not frames, so a stereo file needs
        // two for each frame.
        std::vector<short> samples(size_t(info.frames) * info.channels);
        EXPECT_EQ(sf_read_short(f, samples.data(), sf_count_t(samples.size())), sf_count_t(samples.size()));
        short peak = 0;
        for (short s : samples)
            peak = std::max<short>(peak, short(std::abs(s)));
        // The loudest sample must exceed 3000 of a possible 32767, a little under a tenth of the
        // full range.
        EXPECT_GT(peak, 3000) << "silent";
        sf_close(f);
    }
}

// Generates a second bundle and compares five of its files byte for byte with the build's: a
// manifest, a binary map, a font description, a picture and a sound. Anything that changes from
// run to run, such as a time or an unstable order, would show here.
TEST_F(BundleTest, GenerationIsDeterministic)
{
    // The process id in the name separates test runs that share the temporary folder.
    const fs::path again = fs::temp_directory_path() / ("mkbundle_again_" + std::to_string(::getpid()));
    Bundle::Options options;
    options.outDir = again.string();
    options.fontDir = kFontDir;
    // Music is left out; none of the files compared below is a music file.
    options.music = false;
    Bundle::GenerateBundle(*sTable, options);
    for (const char* file :
         {"data_res/480x320/manifest.xml", "data_res/960x640/atlasImageMap.dat",
          "fonts/960x640/FONT_BUTTON.txt", "images/480x320/IMAGE_BOARD.png", "sounds/SOUND_PEGHIT.wav"})
    {
        std::ifstream a(File(file), std::ios::binary), b(again / file, std::ios::binary);
        std::stringstream sa, sb;
        sa << a.rdbuf();
        sb << b.rdbuf();
        // Two files that could not be opened would compare as equal, so the build's copy must have
        // contents.
        EXPECT_FALSE(sa.str().empty()) << file;
        EXPECT_EQ(sa.str(), sb.str()) << file;
    }
    fs::remove_all(again);
}

TEST(BundleFailure, UnwritableFolderIsReportedAndNoManifestIsWritten)
{
    const Catalogue::Table table =
        Catalogue::ReadTable(std::string(VASK_SOURCE_DIR) + "/data/catalogue/resources.txt");
    const fs::path blocker = fs::temp_directory_path() / ("mkbundle_blocker_" + std::to_string(::getpid()));
    {
        // The unnamed stream closes at the end of this statement, so the text is on disk before
        // the file is copied.
        std::ofstream(blocker) << "a file where the fonts folder should go";
    }
    const fs::path out = blocker.string() + "_out";
    fs::create_directories(out);
    // A plain file now has the name of the folder the generator needs for its fonts, so that
    // folder cannot be created there.
    fs::copy_file(blocker, out / "fonts");
    Bundle::Options options;
    options.outDir = out.string();
    options.fontDir = kFontDir;
    // Without pictures and music the run reaches the blocked folder sooner.
    options.images = false;
    options.music = false;
    EXPECT_THROW(Bundle::GenerateBundle(table, options), std::runtime_error);
    // The folder with the manifest and maps must not exist after the failure, so a broken run
    // cannot leave a manifest that names files it did not write. This requires the generator to
    // write that folder after the fonts.
    EXPECT_FALSE(fs::exists(out / "data_res"));
    fs::remove_all(out);
    fs::remove(blocker);
}

TEST(BundleFailure, MissingFaceFolderIsReported)
{
    const Catalogue::Table table =
        Catalogue::ReadTable(std::string(VASK_SOURCE_DIR) + "/data/catalogue/resources.txt");
    const fs::path out = fs::temp_directory_path() / ("mkbundle_noface_" + std::to_string(::getpid()));
    Bundle::Options options;
    options.outDir = out.string();
    // This folder is not created anywhere in the test, so no font face can be found in it.
    options.fontDir = out.string() + "/no-such-folder";
    // With pictures, sounds and music switched off, the missing faces are left as the cause of the
    // exception.
    options.images = false;
    options.sounds = false;
    options.music = false;
    EXPECT_THROW(Bundle::GenerateBundle(table, options), std::runtime_error);
    // Removing a folder that was never created is not an error, so this works however far the
    // generator got.
    fs::remove_all(out);
}

} // namespace

} // namespace Vask::BundleTest
