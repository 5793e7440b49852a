/*
 * Turns the catalogue's groups into an XML manifest that gives each resource the path it was
 * written to. The catalogue decides what is listed and in which order, while the resolution's
 * output and the sound list are only looked up by resource name. Generation therefore has to be
 * finished before the manifest is built. A font, sound, image or atlas with no matching output
 * throws, and the partly built text is dropped. Names, paths and numbers reach the XML through the
 * attribute helpers, which do the escaping.
 */
#include "tools/mkbundle/Manifest.h"

#include <map>
#include <sstream>
#include <stdexcept>

namespace Vask::Bundle
{

namespace
{

// Each input character is handled once and the output is not scanned again, so the ampersand of a
// new entity is not escaped twice: "a&<" becomes "a&amp;&lt;". Bytes of multi-byte UTF-8
// characters match no case and pass through unchanged.
std::string Escape(const std::string& text)
{
    std::string out;
    for (char c : text)
    {
        switch (c)
        {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&apos;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// The leading space lets calls be chained straight after an element name or another attribute.
// Only the value is escaped, so the name must already be valid XML.
std::string Attr(const char* name, const std::string& value)
{
    return std::string(" ") + name + "=\"" + Escape(value) + "\"";
}
std::string Attr(const char* name, int value)
{
    return Attr(name, std::to_string(value));
}

// Being noreturn, this lets the callers use their iterator right after the check without an else
// branch.
[[noreturn]] void Missing(const std::string& what, const std::string& name)
{
    throw std::runtime_error("manifest: no " + what + " was written for " + name);
}

} // namespace

std::string BuildManifest(const Catalogue::Table& table, const ResolutionOutput& output,
                          const std::vector<SoundFile>& sounds)
{
    // The map holds pointers into the caller's vector, which stays unchanged during this call. If
    // two sounds share a name, the later one wins.
    std::map<std::string, const SoundFile*> soundByName;
    for (const SoundFile& s : sounds)
        soundByName[s.name] = &s;

    std::ostringstream xml;
    xml << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
    xml << "<!-- Resources of the " << Escape(output.resolution.folder)
        << " folder, written by mkbundle. -->\n";
    // A last attribute value ending in "/" would close the tag in this XML dialect, so the
    // folder is written without its slash.
    std::string resolution = output.resolution.folder;
    // The empty test comes first because back() on an empty string is undefined. Only one slash is
    // removed, so "a/" gives "a".
    if (!resolution.empty() && resolution.back() == '/')
        resolution.pop_back();
    xml << "<ResourceManifest" << Attr("resolution", resolution) << ">\n";
    for (const Catalogue::Group& group : table.groups)
    {
        xml << "  <Resources" << Attr("id", group.name) << ">\n";
        for (int id : group.members)
        {
            const Catalogue::Resource& r = *table.FindResource(id);
            switch (r.kind)
            {
            case Catalogue::Kind::Font:
            {
                const auto it = output.fonts.find(r.name);
                if (it == output.fonts.end())
                    Missing("font", r.name);
                xml << "    <font" << Attr("id", r.name) << Attr("path", it->second.path) << "/>\n";
                break;
            }
            case Catalogue::Kind::Sound:
            {
                const auto it = soundByName.find(r.name);
                if (it == soundByName.end())
                    Missing("sound", r.name);
                xml << "    <sound" << Attr("id", r.name) << Attr("path", it->second->path) << "/>\n";
                break;
            }
            case Catalogue::Kind::Image:
            {
                const auto it = output.images.find(r.name);
                if (it == output.images.end())
                    Missing("image", r.name);
                const ImageFile& f = it->second;
                xml << "    <image" << Attr("id", r.name) << Attr("path", f.path) << Attr("rows", f.rows)
                    << Attr("cols", f.cols) << "/>\n";
                break;
            }
            case Catalogue::Kind::Atlas:
            {
                // Atlases share the images map with plain pictures; what sets them apart here is
                // their list of entries.
                const auto it = output.images.find(r.name);
                if (it == output.images.end())
                    Missing("atlas", r.name);
                const ImageFile& f = it->second;
                // An atlas with no entries would give its members no position, so it is treated as
                // missing output.
                if (f.entries.empty())
                    Missing("sub-image", r.name);
                xml << "    <atlas" << Attr("id", r.name) << Attr("path", f.path) << ">\n";
                for (const SubImage& e : f.entries)
                    xml << "      <atlas-entry" << Attr("id", e.name) << Attr("x", e.rect.x)
                        << Attr("y", e.rect.y) << Attr("width", e.rect.w) << Attr("height", e.rect.h)
                        << Attr("rows", e.rows) << Attr("cols", e.cols) << "/>\n";
                xml << "    </atlas>\n";
                break;
            }
            }
        }
        xml << "  </Resources>\n";
    }
    xml << "</ResourceManifest>\n";
    return xml.str();
}

} // namespace Vask::Bundle
