// The build's folders and programs, as the tests and benchmarks see them. Every test and
// benchmark source is compiled with this header (vask_use_test_paths); the values come from one
// source file the build generates, so no other compile line names the build's absolute folders
// and a clone in another folder reuses what an earlier clone compiled.
#pragma once

#include <string>

namespace VaskTest
{

const char* SourceDir();   // the repository
const char* BinaryDir();   // the build tree
const char* BundleDir();   // the generated bundle, in the build tree
const char* GameProgram(); // the skelvander executable

// A file or folder of the build tree, by its path under it (vask_test_program).
std::string InBinaryDir(const char* relative);

} // namespace VaskTest

#define VASK_SOURCE_DIR (VaskTest::SourceDir())
#define VASK_BINARY_DIR (VaskTest::BinaryDir())
