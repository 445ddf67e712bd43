// Whole-file reads and crash-safe whole-file writes.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace idle {

// Writes `data` to `path` so that a crash or power loss at any moment leaves either the
// old file or the new one: a temp file in the same folder is written, flushed to disk,
// renamed over the target, and the folder is flushed. When `path` is a symbolic link the
// file it points to is replaced that way and the link stays. On failure the old file is
// left byte for byte, the temp file is removed, the reason goes to *error and the errno
// value of the failed step to *error_code.
bool write_file_atomic(const std::string& path, std::string_view data, std::string* error = nullptr,
                       int* error_code = nullptr);

// The temp file this process writes before it replaces `path`: `path`.{pid}.tmp, so that
// two writers never share one.
std::string temp_path(const std::string& path);

// The file a write to `path` replaces: `path` itself, or where its chain of symbolic
// links ends (a dangling link's missing target too). Empty, with errno set, when the chain
// loops or cannot be read.
std::string write_target(const std::string& path);

enum class ReadStatus { ok, missing, too_large, error };

struct ReadResult {
  ReadStatus status = ReadStatus::error;
  std::string data;
};

// Reads a whole file, refusing one larger than max_bytes without reading it.
ReadResult read_file(const std::string& path, std::size_t max_bytes);

bool file_exists(const std::string& path);

}  // namespace idle
