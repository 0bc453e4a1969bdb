#pragma once

#include <QString>

struct CURLItem;

// A record's tooltip in the URL views: its address and how its fetch ended, as rich text with
// everything from the page escaped (tooltips take text that looks like markup for markup).
QString RecordToolTip(const CURLItem& record);
