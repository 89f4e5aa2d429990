#pragma once
// Walking a report's rows without losing the user's place: the grid's updates
// are held, every record visited from the first, and the current record put
// back where it was.
#include <functional>

#include "platform/db/DataSet.h"

namespace rel {

void PercorrerLinhas(db::DataSet& dados, const std::function<void(db::DataSet&)>& linha);

}  // namespace rel
