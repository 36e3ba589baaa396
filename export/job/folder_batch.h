// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "export/job/export_job.h"

#include <QString>

#include <vector>

// Melody files exported into a folder are checked together before any is
// written. The problem, naming the files, or empty when there is none: two
// melodies that would give one output, or an output that would replace one
// of the melodies (the same path, or the same file by device and inode).
QString folderBatchConflict(const std::vector<ExportRequest> &requests);
