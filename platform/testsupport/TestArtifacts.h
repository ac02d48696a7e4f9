#pragma once
// Where a failing test keeps what it produced (actual and expected pictures, logs), so the
// files survive the test's temporary folder.

#include <string>

namespace testsupport {

// The artefact folder (created on demand) for one test; "<root>/<test name>/".
std::string ArtifactDir(const std::string& testName);

}  // namespace testsupport
