// Writing a data file whole or not at all, for the build's data tools.
#pragma once

#include <string>
#include <vector>

namespace trvtools {

/** Writes data to a temporary file beside path, flushes it to the disk and renames it into
 *  place, so a failed write leaves the old file as it was and no cut file behind. Returns the
 *  reason of a failure, empty on success. */
std::string WriteWholeFile(const std::string &path, const std::string &data);

/** The lines, each ended by CR LF, written as WriteWholeFile does. */
std::string WriteLines(const std::string &path, const std::vector<std::string> &lines);

} // namespace trvtools
