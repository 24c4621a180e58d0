#pragma once

#include <QString>
#include <QStringList>

#include "db/dataset.h"

namespace seaimport {

class Workspace;

// Runs each delete through the scratch query temp, in order.
void DeleteThroughTemp(Workspace& ws, const QStringList& statements);

// Closes and opens `dataset`, so that it holds what its table holds now.
void ReadAfresh(Dataset& dataset);

}  // namespace seaimport
