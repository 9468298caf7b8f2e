#pragma once
// Plain text on the system clipboard, exactly as given: the exports build their text with CR LF
// line ends and tabs, and that text is what other programs get. Charts go there as images.

#include <string>

class QImage;

class TClipboard {
public:
  static void SetText(const std::string& text);
  static std::string Text();
  static bool HasText();
  static void SetImage(const QImage& image);
};
