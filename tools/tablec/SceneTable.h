#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "game/tables/TableTypes.h"
#include "tools/tablec/Diagnostics.h"
#include "tools/tablec/EntityTable.h"
#include "tools/tablec/TableSource.h"

namespace tablec {

struct SceneRow {
    game::SceneConfig record;
    SourceRow source;
};

// The dealing table of each stage plus the fallback row 1.
class SceneTable {
  public:
    // Adds the rows of the scene source; the file must outlive the table.
    void Add(const SourceFile& file, const std::vector<SourceRow>& rows, Diagnostics& diagnostics);
    // The checks that need the entity rows: stages, dealt monsters and cards.
    void Check(const EntityTable& entities, Diagnostics& diagnostics) const;

    game::SceneConfigTable Table() const;

  private:
    const SourceFile* file_ = nullptr;
    std::vector<SceneRow> rows_;
    std::map<std::int32_t, std::size_t> index_;
};

}  // namespace tablec
