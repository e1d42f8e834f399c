#pragma once

namespace eng::test {

/// A chunk of two floors: a row of three (two-cell bars beside a one-cell block) over a whole-floor
/// bar. Breaking the middle block and then the bar is the way down.
inline const char* kRowOverBar =
    R"({"kind": "prefab", "object": {"name": "Case", "components": [{"type": "Pattern",
  "floors": 2, "tiles": [{"ref": "a"}, {"ref": "b"}, {"ref": "c"}, {"ref": "d"}]}], "children": [
  {"prefab": "Prefab/Tile/Tile_I2", "id": "a", "name": "A", "position": [-96, -35]},
  {"prefab": "Prefab/Tile/Tile_I", "id": "b", "name": "B", "position": [0, -35]},
  {"prefab": "Prefab/Tile/Tile_I2", "id": "c", "name": "C", "position": [96, -35]},
  {"prefab": "Prefab/Tile/Tile_I5", "id": "d", "name": "D", "position": [0, -105]}]}})";

}  // namespace eng::test
