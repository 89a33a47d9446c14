// The dialogs layer: the dialog procedures the commands open.
#pragma once

#include "dialogs/aboutdlg.h"
#include "dialogs/file_dialogs.h"
#include "dialogs/browsepic.h"
#include "dialogs/name_figure.h"
#include "dialogs/selpic.h"
#include "render/render.h"

