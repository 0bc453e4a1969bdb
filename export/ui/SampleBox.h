#pragma once

#include <string>

class QPlainTextEdit;
class QWidget;

// The read-only "Sample" box of the export pages: fixed-width text, both scroll bars, no wrapping.
QPlainTextEdit* MakeSampleBox(QWidget* parent);
// Shows a sample whose lines end with "\r\n".
void ShowSample(QPlainTextEdit* box, const std::string& sample);
