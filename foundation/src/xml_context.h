#pragma once
// The XML code's per-thread state: the current encoding and the writer's target.

#include <string>

class OstBuff;

struct Xml_Context {
  int encoding = 2;  // utf-8
  OstBuff* out = nullptr;
};

Xml_Context& xml_context();

// Converts text (as read from a document) from the current encoding to Windows-1250.
void xml_convert_to_w1250(std::string& text);
