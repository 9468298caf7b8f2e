/*
 * Hands the rectangle's edges, pen and brush to the canvas unchanged.
 */
#include "DRect.h"

#include "TCanvas.h"

void DRect::Draw(TCanvas& canvas) const { canvas.Rectangle(Left, Top, Right, Bottom, Pen, Brush); }
