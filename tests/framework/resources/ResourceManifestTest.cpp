/*
 * Feeds manifest XML to ResourceManager and checks the records, groups and errors that come out.
 * Most tests read the contents of a single group: OpenGroup puts the parser just behind the start
 * tag, ParseGroup sets the manager's current group and list, and ParseResources does the reading.
 * The last test hands complete manifests to ReadManifestText instead. The two routes treat trouble
 * differently: ParseResources keeps what it registered before a failure and reads on past a
 * missing file, while ReadManifestText fails on either and withdraws its records. Nothing is
 * loaded here; the fake loader only answers whether a file exists.
 */
#include "ResourceTestSupport.h"

#include "framework/resources/ResourceManager.h"
#include "framework/resources/XMLParser.h"

#include <gtest/gtest.h>

using Vask::ResourceManager;

namespace
{

// Sets the parser on a group's contents and reads the group's start tag, as a caller does.
void OpenGroup(Vask::XMLParser& parser, const std::string& contents)
{
    // The parser works on wide text. The closing tag is left to the caller, which lets
    // EndOfInputLeavesTheErrorToTheParser leave it out.
    parser.SetStringSource(Vask::StringToWString("<Resources>" + contents));
    Vask::XMLElement start;
    // Takes the group's start tag out of the stream. Left in, ParseResources would meet it as the
    // first element of the group.
    parser.NextElement(&start);
}

class Manifest : public ::testing::Test
{
  protected:
    // The manager needs the loader before anything is parsed, because paths are completed against
    // its file list during reading.
    Manifest() { mManager.SetLoader(&mLoader); }

    // Reads one group's contents the way a caller positions the reader: inside group G.
    bool ParseGroup(const std::string& contents, const std::string& group = "G")
    {
        OpenGroup(mParser, contents + "</Resources>");
        mManager.mXMLParser = &mParser;
        mManager.mCurResGroup = group;
        // Looking the group up creates its list if it is new. The manager appends each registered
        // record to it, which is how the tests check group members and their order.
        mManager.mCurResGroupList = &mManager.mResGroupMap[group];
        bool ok = mManager.ParseResources();
        // The manager only borrows the parser. mParser is declared after mManager and is destroyed
        // first, so the pointer must not stay behind.
        mManager.mXMLParser = nullptr;
        return ok;
    }
    // Returns null for an unknown id, so tests assert on the result before using its fields. The
    // cast relies on the image map holding only image records.
    ResourceManager::ImageRes* Image(const std::string& id)
    {
        auto it = mManager.mImageMap.find(id);
        return it == mManager.mImageMap.end() ? nullptr : static_cast<ResourceManager::ImageRes*>(it->second);
    }
    ResourceManager::AtlasImageRes* Entry(const std::string& id)
    {
        auto it = mManager.mAtlasImageMap.find(id);
        return it == mManager.mAtlasImageMap.end() ? nullptr
                                                   : static_cast<ResourceManager::AtlasImageRes*>(it->second);
    }
    // The error without the parser's line suffix.
    std::string Error()
    {
        std::string text = mManager.GetErrorText();
        size_t at = text.find(" on Line ");
        return at == std::string::npos ? text : text.substr(0, at);
    }

    ResTest::FakeLoader mLoader;
    ResourceManager mManager{nullptr};
    Vask::XMLParser mParser;
};

// Without an id attribute, the id is the file name without folder and extension, so "a/one.png"
// becomes "one". In "dir.old/two" the dot belongs to the folder, so the path still gets its
// extension from the files that exist.
TEST_F(Manifest, IdsComeFromTheFileNameAndPathsAreCompleted)
{
    mLoader.mFiles = {"images/ball.png", "a/one.png", "dir.old/two.png", "three.png"};
    ASSERT_TRUE(ParseGroup("<image path=\"a/one.png\"/>"
                           "<image path=\"dir.old/two\"/>"
                           "<image path=\"three.png\"/>"
                           "<image id=\"X\" path=\"images/ball\"/>"));
    EXPECT_FALSE(mManager.HadError()) << mManager.GetErrorText();
    ASSERT_NE(Image("one"), nullptr);
    EXPECT_EQ(Image("one")->mPath, "a/one.png");
    ASSERT_NE(Image("two"), nullptr);
    EXPECT_EQ(Image("two")->mPath, "dir.old/two.png");
    EXPECT_NE(Image("three"), nullptr);
    EXPECT_EQ(Image("X")->mPath, "images/ball.png");
    EXPECT_EQ(Image("X")->mGroup, "G");
    // The raw attributes are kept on the record under wide keys, next to the fields read from
    // them.
    EXPECT_EQ(Image("X")->mAttributes.at(L"id"), L"X");
    // Defaults of a manifest image.
    EXPECT_TRUE(Image("X")->mFindAlpha);
    EXPECT_TRUE(Image("X")->mPalettize);
    EXPECT_EQ(Image("X")->mRows, 1);
    EXPECT_EQ(Image("X")->mCols, 1);
    EXPECT_EQ(Image("X")->mAlphaColor, 0xFFFFFFu);
    std::vector<std::string> members;
    for (auto* res : mManager.mResGroupMap["G"])
        members.push_back(res->mId);
    // The list keeps manifest order. Sorted by id, the capital X would come first.
    EXPECT_EQ(members, std::vector<std::string>({"one", "two", "three", "X"}));
}

TEST_F(Manifest, DefaultsPrefixPathsAndIds)
{
    mLoader.mFiles = {"gfx/ball.png"};
    ASSERT_TRUE(
        ParseGroup("<SetDefaults path=\"gfx/\" idprefix=\"IMG_\"></SetDefaults>"
                   "<image path=\"ball.png\" alphaimage=\"a.png\" alphagrid=\"g.png\" variant=\"v\"/>"));
    // The id prefix goes in front of the name taken from the file, giving "IMG_" plus "ball". The
    // path prefix is applied to the image, alpha image and alpha grid paths alike, but not to the
    // variant, which is no path.
    auto* img = Image("IMG_ball");
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->mPath, "gfx/ball.png");
    EXPECT_EQ(img->mAlphaImage, "gfx/a.png");
    EXPECT_EQ(img->mAlphaGrid, "gfx/g.png");
    EXPECT_EQ(img->mVariant, "v");
    EXPECT_EQ(mManager.mGroupIdPrefix, ""); // emptied at the group's end
    // The default outlives the group, unlike the group's own prefix, so later groups read by the
    // same manager would start with it.
    EXPECT_EQ(mManager.mDefaultIdPrefix, "IMG_");

    struct Case
    {
        const char* mPath;
        const char* mPrefix;
        std::string mDefaultPath;
        std::string mDefaultPrefix;
    } cases[] = {
        {"gfx", "P/", "gfx/", "P"},
        {"gfx/", "P", "gfx/", "P"},
        {"", "", "/", ""},
    };
    // A default path gets a slash at the end unless it has one, so an empty path turns into "/".
    // The id prefix goes the other way and loses a slash at its end, so "P/" becomes "P".
    for (const Case& c : cases)
    {
        ResourceManager manager(nullptr);
        Vask::XMLParser parser;
        parser.SetStringSource(Vask::StringToWString(std::string("<SetDefaults path=\"") + c.mPath +
                                                     "\" idprefix=\"" + c.mPrefix + "\" x=\"1\"/>"));
        Vask::XMLElement element;
        ASSERT_TRUE(parser.NextElement(&element));
        EXPECT_TRUE(manager.ParseSetDefaults(element, true));
        EXPECT_EQ(manager.mDefaultPath, c.mDefaultPath) << c.mPath;
        EXPECT_EQ(manager.mDefaultIdPrefix, c.mDefaultPrefix) << c.mPrefix;
    }
}

TEST_F(Manifest, MissingFileIsRegisteredAndReadingGoesOn)
{
    mLoader.mFiles = {"b.png"};
    // A missing file does not stop the reader: the call returns true while an error is recorded. A
    // caller therefore has to look at HadError as well as the result.
    EXPECT_TRUE(ParseGroup("<image path=\"nofile.png\"/>\n<image path=\"b.png\"/>"));
    EXPECT_TRUE(mManager.HadError());
    EXPECT_EQ(mManager.GetErrorText(), "File not found: nofile.png on Line 1");
    EXPECT_EQ(Image("nofile")->mPath, "nofile.png");
    EXPECT_NE(Image("b"), nullptr);
}

// Ids have to be unique only within one kind of resource. The sound "ball" sits beside the image
// "ball", but the second image of that name fails.
TEST_F(Manifest, DuplicateIdsFailPerMap)
{
    mLoader.mFiles = {"a/ball.png", "b/ball.png", "ball.wav"};
    EXPECT_FALSE(
        ParseGroup("<image path=\"a/ball.png\"/><sound path=\"ball.wav\"/><image path=\"b/ball.png\"/>"));
    EXPECT_EQ(Error(), "Resource already defined.");
    EXPECT_EQ(Image("ball")->mPath, "a/ball.png");
    EXPECT_EQ(mManager.mSoundMap.count("ball"), 1u);
    // The rejected image is not added to the group, which leaves the first image and the sound.
    EXPECT_EQ(mManager.mResGroupMap["G"].size(), 2u);
}

// Paths that begin with an exclamation mark name no file and are kept as written. Without an id
// attribute the whole path serves as the id, and only "!program" sets the program flag.
TEST_F(Manifest, BangPaths)
{
    EXPECT_TRUE(ParseGroup("<image path=\"!program\"/><image id=\"E\" path=\"!empty\"/>"));
    EXPECT_EQ(Image("!program")->mPath, "!program");
    EXPECT_TRUE(Image("!program")->mFromProgram);
    EXPECT_EQ(Image("E")->mPath, "!empty");
    EXPECT_FALSE(Image("E")->mFromProgram);
}

TEST_F(Manifest, SystemFonts)
{
    mLoader.mFiles = {"f.txt"};
    ASSERT_TRUE(
        ParseGroup("<font id=\"S\" path=\"!sys:Arial\" size=\"12\" bold=\"false\" shadow=\"\"/>"
                   "<font id=\"P\" path=\"f.txt\" size=\"0\" bold=\"1\" image=\"f.png\" tags=\"a,b\"/>"));
    auto* sys = static_cast<ResourceManager::FontRes*>(mManager.mFontMap.at("S"));
    EXPECT_TRUE(sys->mSysFont);
    // The "!sys:" mark is taken off the path and kept as the flag checked above, so later code
    // sees only the font's name.
    EXPECT_EQ(sys->mPath, "Arial");
    EXPECT_EQ(sys->mSize, 12);
    // For system fonts bold and shadow count by being present. The value is not looked at, so even
    // "false" turns bold on.
    EXPECT_TRUE(sys->mBold);
    EXPECT_TRUE(sys->mShadow);
    EXPECT_FALSE(sys->mItalic);
    auto* plain = static_cast<ResourceManager::FontRes*>(mManager.mFontMap.at("P"));
    EXPECT_FALSE(plain->mSysFont);
    // The style attributes are read for system fonts only, so bold has no effect on a font with a
    // description file. A size of 0 is no error there either.
    EXPECT_FALSE(plain->mBold);
    EXPECT_EQ(plain->mSize, 0);
    EXPECT_EQ(plain->mImagePath, "f.png");
    EXPECT_EQ(plain->mTags, "a,b");

    // A system font has no file to take its size from. A missing size, a zero and a word that is
    // no number all end in the same error.
    for (const char* size : {"", " size=\"0\"", " size=\"big\""})
    {
        Manifest::TearDown();
        ResourceManager manager(nullptr);
        Vask::XMLParser parser;
        OpenGroup(parser, std::string("<font path=\"!sys:Arial\"") + size + " x=\"1\"/></Resources>");
        manager.mXMLParser = &parser;
        EXPECT_FALSE(manager.ParseResources());
        // The expected text is 24 characters long, so the cut removes the line suffix.
        EXPECT_EQ(manager.GetErrorText().substr(0, 24), "SysFont needs point size") << size;
        // The record stays registered with what was read.
        EXPECT_EQ(manager.mFontMap.count("!sys:Arial"), 1u);
    }
}

// Most switches here count by presence, whatever their value: nopal, noalpha and ddsurface take
// effect with an empty string, "false" and "0". Format and animation names are compared without
// regard to case.
TEST_F(Manifest, ImageAttributes)
{
    mLoader.mFiles = {"a.png"};
    ASSERT_TRUE(ParseGroup(
        "<image id=\"F\" path=\"a.png\" format=\"A8R8G8B8\" nopal=\"\" noalpha=\"false\" ddsurface=\"0\" "
        "properties=\"MinSubdivide\" alphacolor=\"ff0000\" nobits3d=\"1\"/>"
        "<image id=\"O\" path=\"a.png\" format=\"a4r4g4b4\" properties=\"other\" alphacolor=\"zz\" "
        "nobits2d=\"1\"/>"
        "<image id=\"W\" path=\"a.png\" format=\"rgb\"/>"
        "<image id=\"N\" path=\"a.png\" framedelay=\"9\" perframedelay=\"1,2\" framemap=\"0,1\"/>"
        "<image id=\"R\" path=\"a.png\" rows=\"4\" anim=\"ONCE\"/>"
        "<image id=\"C\" path=\"a.png\" rows=\"2\" cols=\"3\" anim=\"PingPong\" framedelay=\"2\"/>"));
    auto* f = Image("F");
    EXPECT_TRUE(f->mA8R8G8B8);
    EXPECT_FALSE(f->mA4R4G4B4 || f->mR5G6B5 || f->mA1R5G5B5);
    EXPECT_FALSE(f->mPalettize);
    EXPECT_FALSE(f->mFindAlpha);
    EXPECT_TRUE(f->mDDSurface);
    EXPECT_TRUE(f->mMinSubdivide);
    EXPECT_EQ(f->mAlphaColor, 0xFF0000u);
    EXPECT_TRUE(f->mNoBits);
    auto* o = Image("O");
    EXPECT_TRUE(o->mA4R4G4B4);
    EXPECT_FALSE(o->mMinSubdivide);
    // "zz" is not a hexadecimal number, so the default colour stays and no error is raised.
    EXPECT_EQ(o->mAlphaColor, 0xFFFFFFu);
    EXPECT_FALSE(o->mNoBits); // 2-D only, and the loader reports acceleration
    auto* w = Image("W");
    // An unknown format name is passed over without an error and leaves all four flags clear.
    EXPECT_FALSE(w->mA4R4G4B4 || w->mA8R8G8B8 || w->mR5G6B5 || w->mA1R5G5B5);
    auto* n = Image("N");
    // Without an anim attribute the other animation attributes are ignored, so the delay of 9 is
    // dropped and the default of 1 remains.
    EXPECT_EQ(n->mAnimInfo.mAnimType, 0);
    EXPECT_EQ(n->mAnimInfo.mFrameDelay, 1);
    EXPECT_TRUE(n->mAnimInfo.mPerFrameDelay.empty());
    EXPECT_TRUE(n->mAnimInfo.mFrameMap.empty());
    auto* r = Image("R");
    EXPECT_EQ(r->mAnimInfo.mAnimType, 1);
    // Four rows and the default single column give max(4, 1) = 4 cels. At the default delay of 1
    // the whole run takes 4.
    EXPECT_EQ(r->mAnimInfo.mNumCels, 4);
    EXPECT_EQ(r->mAnimInfo.mTotalAnimTime, 4);
    auto* c = Image("C");
    // Two rows and three columns give 3 cels, played as 0, 1, 2 and 1. Four steps with a delay of
    // 2 make 8.
    EXPECT_EQ(c->mAnimInfo.mFrameMap, std::vector<int>({0, 1, 2, 1}));
    EXPECT_EQ(c->mAnimInfo.mTotalAnimTime, 8);
}

// The record is registered before its attributes are read, and rows are read before the animation.
// An unknown animation name therefore stops the group but leaves an image that already has its 3
// rows.
TEST_F(Manifest, InvalidAnimationKeepsTheFieldsReadBefore)
{
    mLoader.mFiles = {"a.png"};
    EXPECT_FALSE(ParseGroup("<image id=\"A\" path=\"a.png\" rows=\"3\" anim=\"bounce\"/>"));
    EXPECT_EQ(Error(), "Invalid animation type.");
    ASSERT_NE(Image("A"), nullptr);
    EXPECT_EQ(Image("A")->mRows, 3);
}

TEST_F(Manifest, Sounds)
{
    mLoader.mFiles = {"a.wav"};
    ASSERT_TRUE(ParseGroup("<sound id=\"H\" path=\"a.wav\" volume=\"0.5\" pan=\"-7\"/>"
                           "<sound id=\"X\" path=\"a.wav\" volume=\"abc\" pan=\"q\"/>"));
    auto* h = static_cast<ResourceManager::SoundRes*>(mManager.mSoundMap.at("H"));
    EXPECT_EQ(h->mVolume, 0.5);
    EXPECT_EQ(h->mPan, -7);
    // No slot is taken while reading; -1 marks the sound as not loaded.
    EXPECT_EQ(h->mSoundId, -1);
    auto* x = static_cast<ResourceManager::SoundRes*>(mManager.mSoundMap.at("X"));
    // Text that is no number leaves volume at -1.0, the mark for "not given", and pan at 0,
    // without an error.
    EXPECT_EQ(x->mVolume, -1.0);
    EXPECT_EQ(x->mPan, 0);
}

// Follows the id prefix through nested defaults. "G_" applies to the atlas and its first entry,
// the SetDefaults inside the atlas switches the entries after it to "IN_", and the group's prefix
// returns once the atlas closes. The second atlas shows that a lone SetDefaults is enough to count
// as content.
TEST_F(Manifest, AtlasEntries)
{
    mLoader.mFiles = {"atlas.png", "other.png"};
    ASSERT_TRUE(ParseGroup(
        "<SetDefaults idprefix=\"G_\"/>"
        "<atlas id=\"AT\" path=\"atlas.png\">"
        "<atlas-entry id=\"one\" x=\"1\" y=\"2\" width=\"3\" height=\"4\"/>"
        "<SetDefaults path=\"ignored\" idprefix=\"IN_\"/>"
        "<atlas-entry x=\"0\" y=\"0\" width=\"8\" height=\"8\" rows=\"2\" anim=\"loop\" framedelay=\"3\" "
        "begindelay=\"5\" enddelay=\"6\" perframedelay=\"5,,7\" framemap=\"4,\"/>"
        "<atlas-entry id=\"list\" x=\"0\" y=\"0\" width=\"8\" height=\"8\" anim=\"once\" perframedelay=\"1, "
        "2\" "
        "framemap=\"\"/>"
        "</atlas>"
        "<atlas id=\"ONLYDEFAULTS\" path=\"other.png\"><SetDefaults idprefix=\"Z\"/></atlas>"
        "<image path=\"other.png\"/>"));
    EXPECT_FALSE(mManager.HadError()) << mManager.GetErrorText();
    // The path given by the SetDefaults inside the atlas has no effect; only its id prefix is used
    // there.
    EXPECT_EQ(mManager.mDefaultPath, "");
    auto* atlas = static_cast<ResourceManager::AtlasRes*>(mManager.mAtlasMap.at("G_AT"));
    auto* one = Entry("G_one");
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(std::vector<int>({one->mX, one->mY, one->mWidth, one->mHeight, one->mRows, one->mCols}),
              std::vector<int>({1, 2, 3, 4, 1, 1}));
    EXPECT_EQ(one->mAtlas, atlas);
    // An entry has no file, and unlike an image it does not keep its raw attributes.
    EXPECT_TRUE(one->mPath.empty());
    EXPECT_TRUE(one->mAttributes.empty());
    // With neither an id nor a path to take a name from, the id is the prefix alone. A second such
    // entry under the same prefix would be a duplicate.
    auto* bare = Entry("IN_");
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->mAnimType, 3);
    EXPECT_EQ(bare->mFrameDelay, 3);
    EXPECT_EQ(bare->mBeginDelay, 5);
    EXPECT_EQ(bare->mEndDelay, 6);
    // An empty piece between commas counts as 0, so "5,,7" gives three numbers, and the comma at
    // the end of "4," adds a 0 as well.
    EXPECT_EQ(bare->mPerFrameDelay, std::vector<int>({5, 0, 7}));
    EXPECT_EQ(bare->mFrameMap, std::vector<int>({4, 0}));
    auto* list = Entry("IN_list");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->mPerFrameDelay, std::vector<int>({1, 2}));
    // Even an empty list attribute gives one element, a 0, rather than an empty list.
    EXPECT_EQ(list->mFrameMap, std::vector<int>({0}));
    ASSERT_EQ(atlas->mAtlasImages.size(), 3u);
    EXPECT_EQ(atlas->mAtlasImages[1], bare);
    // The prefix of the last group-level SetDefaults comes back after each atlas.
    EXPECT_NE(Image("G_other"), nullptr);
    // The current atlas is set only while its contents are read. If it stayed set, later elements
    // would be taken as part of that atlas.
    EXPECT_EQ(mManager.mCurAtlas, nullptr);
}

// Each row breaks one rule of the format and names its error. Section names are matched with case,
// so "Image" is not "image". Comments and processing instructions are skipped, and the error in
// that row is about the text after them. In the last row neither entry has an id and no prefix is
// set, so both get the empty id and collide.
TEST_F(Manifest, StructureFailures)
{
    struct Case
    {
        const char* mContents;
        const char* mError;
    } cases[] = {
        {"<image path=\"\"/>", "No path specified."},
        {"<sound/>", "No path specified."},
        {"<atlas path=\"a.png\"/>", "Atlas should contain AtlasEntry elements."},
        {"<atlas path=\"a.png\"><atlas-entry y=\"1\" width=\"1\" height=\"1\"/></atlas>",
         "AtlasEntry needs a 'x' attribute."},
        {"<atlas path=\"a.png\"><atlas-entry x=\"1\" width=\"1\" height=\"1\"/></atlas>",
         "AtlasEntry needs a 'y' attribute."},
        {"<atlas path=\"a.png\"><atlas-entry x=\"1\" y=\"1\" height=\"1\"/></atlas>",
         "AtlasEntry needs a 'width' attribute."},
        {"<atlas path=\"a.png\"><atlas-entry x=\"1\" y=\"1\" width=\"1\"/></atlas>",
         "AtlasEntry needs a 'height' attribute."},
        {"<atlas path=\"a.png\"><atlas path=\"b.png\"></atlas></atlas>", "Atlas end element not found."},
        {"<atlas path=\"a.png\"><image path=\"b.png\"/></atlas>",
         "Atlas group should only contain AtlasEntry and SetDefaults elements."},
        {"<atlas path=\"a.png\">text</atlas>",
         "Atlas group should only contain AtlasEntry and SetDefaults elements."},
        {"<image path=\"a.png\">x</image>", "Unexpected element found."},
        {"<image path=\"a.png\"><b/></image>", "Unexpected element found."},
        {"<SetDefaults><b/></SetDefaults>", "Unexpected element found."},
        {"<music path=\"m.ogg\"/>", "Invalid Section 'music'"},
        {"<Image path=\"a.png\"/>", "Invalid Section 'Image'"},
        {"<!-- note --><?pi x?>hello<image path=\"a.png\"/>", "Element Not Expected 'hello'"},
        {"<atlas path=\"a.png\"><atlas-entry x=\"1\" y=\"1\" width=\"1\" height=\"1\"/><atlas-entry x=\"2\" "
         "y=\"1\" "
         "width=\"1\" height=\"1\"/></atlas>",
         "Resource already defined."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mContents);
        Manifest::TearDown();
        ResTest::FakeLoader loader;
        loader.mFiles = {"a.png", "b.png", "m.ogg"};
        ResourceManager manager(nullptr);
        manager.SetLoader(&loader);
        Vask::XMLParser parser;
        OpenGroup(parser, std::string(c.mContents) + "</Resources>");
        manager.mXMLParser = &parser;
        manager.mCurResGroup = "G";
        EXPECT_FALSE(manager.ParseResources());
        std::string error = manager.GetErrorText();
        // Cuts off the parser's line suffix. Without a suffix, find returns npos and substr keeps
        // the whole text.
        EXPECT_EQ(error.substr(0, error.find(" on Line ")), c.mError);
        // Later failures leave the first error alone.
        manager.Fail("later");
        EXPECT_EQ(manager.GetErrorText(), error);
    }
}

TEST_F(Manifest, EndOfInputLeavesTheErrorToTheParser)
{
    mLoader.mFiles = {"a.png"};
    // The group is left open on purpose, so the input ends where the reader expects a further
    // element or the closing tag.
    OpenGroup(mParser, "<image path=\"a.png\"/>");
    mManager.mXMLParser = &mParser;
    EXPECT_FALSE(mManager.ParseResources());
    // False without an error means that the parser ran out of input or failed. A caller has to ask
    // the parser for the reason, which ReadManifestText turns into "Unexpected end of manifest."
    EXPECT_FALSE(mManager.HadError());
    mManager.mXMLParser = nullptr;
}

TEST_F(Manifest, WholeManifestsLoadAllGroupsOrNothing)
{
    mLoader.mFiles = {"a.png", "b.png", "atlas.png", "s.wav"};
    // The XML declaration and the comment before the root are passed over, the root may have any
    // name, and a group without contents is accepted.
    ASSERT_TRUE(mManager.ReadManifestText("<?xml version=\"1.0\"?>\n<!-- c -->\n<ResourceManifest>\n"
                                          "<Resources id=\"One\"><image path=\"a.png\"/></Resources>\n"
                                          "<Resources id=\"Two\"><SetDefaults idprefix=\"T_\"/>"
                                          "<sound path=\"s.wav\"/></Resources>\n"
                                          "<Resources id=\"Empty\"></Resources>\n"
                                          "</ResourceManifest>\n"))
        << mManager.GetErrorText();
    EXPECT_EQ(mManager.mImageMap.at("a")->mGroup, "One");
    // The prefix set inside Two gives the sound the id "T_s"; the image of One was read before it
    // and keeps its plain name.
    EXPECT_EQ(mManager.mSoundMap.at("T_s")->mGroup, "Two");

    // A failing manifest withdraws everything it registered, atlas links included.
    EXPECT_FALSE(mManager.ReadManifestText("<M><Resources id=\"One\"><image path=\"b.png\"/>"
                                           "<atlas path=\"atlas.png\"><atlas-entry id=\"E\" x=\"1\" y=\"1\" "
                                           "width=\"1\" height=\"1\"/></atlas></Resources>"
                                           "<Resources id=\"Two\"><image path=\"a.png\"/></Resources></M>"));
    // Ids are checked across groups and across manifests: the image "a" in Two collides with the
    // one that the first manifest put in One.
    EXPECT_EQ(mManager.GetErrorText(), "Resource already defined. on Line 1");
    // b.png, the atlas and its entry had already been registered when the duplicate turned up. All
    // three are gone, and the image from the first manifest remains.
    EXPECT_EQ(mManager.mImageMap.size(), 1u);
    EXPECT_TRUE(mManager.mAtlasMap.empty());
    EXPECT_TRUE(mManager.mAtlasImageMap.empty());
    // Both manifests use the group One, so undoing the second must remove its own records from the
    // list and not drop the whole group.
    EXPECT_EQ(mManager.mResGroupMap["One"].size(), 1u);

    // A missing file fails a whole manifest, while the same element only leaves an error behind in
    // ParseResources. In the first row the slash at the end of the attribute value ends the root
    // element, as the expected text shows, so the group after it counts as extra content.
    struct Case
    {
        const char* mText;
        const char* mError;
    } cases[] = {
        {"<M resolution=\"960x640/\"><Resources id=\"One\"></Resources></M>",
         "Manifest has content after its root element."},
        {"<M><Resources><image path=\"a.png\"/></Resources></M>",
         "Resources element needs an 'id' attribute."},
        {"<M><Group id=\"One\"></Group></M>", "Invalid Section 'Group'"},
        {"<M><Resources id=\"One\"><image path=\"nofile.png\"/></Resources></M>",
         "File not found: nofile.png"},
        {"<M><Resources id=\"One\"><image path=\"b.png\"/>", "Unexpected end of manifest."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mText);
        ResourceManager manager(nullptr);
        manager.SetLoader(&mLoader);
        EXPECT_FALSE(manager.ReadManifestText(c.mText));
        std::string error = manager.GetErrorText();
        EXPECT_EQ(error.substr(0, error.find(" on Line ")), c.mError);
        // In the unfinished manifest b.png had been read before the input ran out, so this also
        // checks that a record from a cut-off group is withdrawn.
        EXPECT_TRUE(manager.mImageMap.empty());
    }
}

} // namespace
