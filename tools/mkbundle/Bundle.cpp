/*
 * Fills the output folder in stages that build on each other. Fonts are checked first, then the
 * info file, splash images and the content made from the data folder are written on the calling
 * thread. After that one thread per resolution makes images and fonts, with a further thread each
 * for sounds and music. The threads leave their records in separate parts of the result, which is
 * read only after all of them have been joined, when the manifests and resource maps are built
 * from it.
 */
#include "tools/mkbundle/Bundle.h"

#include "tools/mkbundle/BundleInfo.h"
#include "tools/mkbundle/ConfigTexts.h"
#include "tools/mkbundle/EmitterImages.h"
#include "tools/mkbundle/FileUtil.h"
#include "tools/mkbundle/Fonts.h"
#include "tools/mkbundle/Images.h"
#include "tools/mkbundle/LevelBackgrounds.h"
#include "tools/mkbundle/Manifest.h"
#include "tools/mkbundle/MasterArt.h"
#include "tools/mkbundle/MoreGamesBanners.h"
#include "tools/mkbundle/ResourceMapsStep.h"
#include "tools/mkbundle/Sounds.h"
#include "tools/mkbundle/SplashArt.h"

#include <exception>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace Vask::Bundle
{

Result GenerateBundle(const Catalogue::Table& table, const Options& options)
{
    // A font without a recipe stops the run before anything is written. The font threads below
    // rely on this check when they dereference FindFontRecipe's result.
    for (const Catalogue::Resource& r : table.resources)
        if (r.kind == Catalogue::Kind::Font && !FindFontRecipe(r.name))
            throw std::runtime_error("no font style for " + r.name);

    if (!options.version.empty())
        WriteFileAtomically(options.outDir + "/" + kInfoName,
                            BuildInfoJson(options.version, options.buildNumber));
    if (options.images)
        WriteSplashImages(options.outDir);

    if (!options.dataDir.empty())
    {
        WriteLevelTexts(options.dataDir, options.outDir);
        WriteNetContent(options.dataDir, options.outDir);
        for (const Resolution& res : Resolutions())
        {
            WriteMasters(options.dataDir, res, options.outDir);
            if (options.images)
                WriteLevelBackgrounds(options.dataDir, res, options.outDir);
        }
    }

    Result result;
    // Every slot exists before the first thread starts, because the threads keep pointers into
    // this vector and a later push_back could move its elements.
    for (const Resolution& res : Resolutions())
        result.resolutions.push_back(ResolutionOutput{res, {}, {}});

    std::mutex errorMutex;
    std::exception_ptr error;
    // Wraps a job for a thread, since an exception that leaves a thread's function ends the
    // program. The job is copied, as the parameter is gone by the time the thread runs, while the
    // mutex and the error are shared by reference and outlive the threads.
    auto guarded = [&](auto&& work)
    {
        return [&, work]()
        {
            try
            {
                work();
            }
            catch (...)
            {
                std::lock_guard<std::mutex> lock(errorMutex);
                // Only the first exception is kept; the other threads still run to their end.
                if (!error)
                    error = std::current_exception();
            }
        };
    };

    std::vector<std::thread> threads;
    for (ResolutionOutput& out : result.resolutions)
    {
        // Each thread writes to its own slot only, so the records need no lock.
        ResolutionOutput* o = &out;
        threads.emplace_back(guarded(
            [&table, &options, o]
            {
                if (options.images)
                {
                    for (ImageFile& f : WriteImages(table, o->resolution, options.outDir, options.fontDir))
                        o->images[f.name] = std::move(f);
                    WriteEmitterImages(o->resolution, options.outDir);
                    WriteMoreGamesBanners(o->resolution, options.outDir, options.fontDir);
                }
                if (options.fonts)
                    for (const Catalogue::Resource& r : table.resources)
                        if (r.kind == Catalogue::Kind::Font)
                            o->fonts[r.name] = WriteFont(*FindFontRecipe(r.name), o->resolution,
                                                         options.outDir, options.fontDir);
            }));
    }
    if (options.sounds)
        threads.emplace_back(guarded([&] { result.sounds = WriteSounds(table, options.outDir); }));
    if (options.music)
        threads.emplace_back(guarded([&] { WriteMusic(options.outDir); }));
    // All threads are joined before the error is looked at: destroying a joinable std::thread
    // would end the program, and after the joins error and result can be read without the lock.
    for (std::thread& t : threads)
        t.join();
    if (error)
        std::rethrow_exception(error);

    // The manifest draws on the image, font and sound records together, so a run that leaves out
    // one of the three writes no manifest or resource maps.
    if (options.images && options.fonts && options.sounds)
        for (const ResolutionOutput& out : result.resolutions)
        {
            const std::string folder = options.outDir + "/" + ManifestFolder(out.resolution);
            const std::string manifest = BuildManifest(table, out, result.sounds);
            WriteResourceMaps(options.outDir, manifest, folder);
            WriteFileAtomically(folder + kManifestName, manifest);
        }
    return result;
}

} // namespace Vask::Bundle
