#pragma once
// Where a category's question bank comes from. The numbers are the ones scene files and
// the category records use.

namespace trivium {

enum class DownloadMode { Online = 0, Offline = 1, Hybrid = 2 };

inline constexpr const char* kDownloadModeNames[] = {"Online", "Offline", "Hybrid"};

}  // namespace trivium
