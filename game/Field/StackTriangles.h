#pragma once

namespace Vask
{

class Graphics;
class Image;
class TriVertex;

// Draws one textured triangle of pixel positions. While the global transform stack is not empty,
// each position is first moved by the context's translation and then mapped through the matrix
// on top of the stack, and the triangle is drawn with the translation at zero (restored after):
// the zoomed view enlarges it without the stretching of a whole image.
void DrawTriangleOnStack(Graphics* g, Image* image, const TriVertex& a, const TriVertex& b,
                         const TriVertex& c);

} // namespace Vask
