#pragma once
// The program's pictures, drawn in code so that they scale to any size and need no image files:
// the tool bar bitmaps by command id and the window icons by their resource ids.
//
// Bitmaps: 24331 New, 24332 Open, 24333 Save, 24323 Copy, 24324 Paste, 24321 Undo, 101 model
// vectors, 102 prediction, 103 error distribution, 11 charts, 139 calculate, 8 help.
// Icons: 2 the program, 1002 a document window, 8 model vectors view, 7 prediction view, 9 error
// distribution view, 10 chart view, 5 and 6 the pictures of the about box.

#include <QIcon>

class QPainter;

class orvexIcons {
public:
  // The tool bar picture of a command; a null icon for ids without one.
  static QIcon Bitmap(int commandId);
  // The icon with that resource id; a null icon for unknown ids.
  static QIcon Icon(int resourceId);
  // Draws the icon with that resource id into the square of `size` units at the painter's origin,
  // for picture files of any size (the program's icon for the desktop).
  static void PaintIcon(QPainter& painter, int resourceId, qreal size);

  static bool HasBitmap(int commandId);
  static bool HasIcon(int resourceId);
};
