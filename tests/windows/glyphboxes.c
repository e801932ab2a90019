/* glyphboxes.exe [FACE] [HEIGHT]: where GDI says a glyph lies and where it draws it, for
 * the letters the program lost under wine at 11 pixels (I, E, P, p, 1). Not a test: the
 * demonstration, kept for a report to wine, of why Qt's GDI font engine left them out.
 *
 *   x86_64-w64-mingw32-gcc -o glyphboxes.exe tests/windows/glyphboxes.c -lgdi32
 *   wine glyphboxes.exe "Liberation Sans" 11
 *
 * Qt draws each glyph alone into a picture of the box GetGlyphOutline(GGO_METRICS) gives,
 * placed by its origin. Where the face's gasp table asks for glyphs fitted to the grid
 * without grey levels (Liberation Sans 1.07 between 9 and 17 pixels per em), wine draws
 * them as GGO_BITMAP gives them, in another box: at 11 pixels the I's starts a pixel left
 * of its metrics' box and ends before it begins, the p's a pixel left (its stem's column
 * is cut), while E, P and 1 are drawn narrower, inside theirs. Windows gives the metrics of
 * the glyph it draws. */
#include <stdio.h>
#include <stdlib.h>
#include <windows.h>

int main(int argc, char** argv) {
    const char* face = argc > 1 ? argv[1] : "Liberation Sans";
    int height = argc > 2 ? atoi(argv[2]) : 11;
    HDC dc = CreateCompatibleDC(NULL);
    HFONT font =
        CreateFontA(-height, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, face);
    SelectObject(dc, font);
    const wchar_t letters[] = L"IEPp1";
    WORD glyphs[5];
    GetGlyphIndicesW(dc, letters, 5, glyphs, 0);
    MAT2 identity = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};
    printf("%s, %d pixels: box width and left edge from the origin\n", face, height);
    for (int i = 0; i < 5; ++i) {
        GLYPHMETRICS metrics, bitmap;
        char buffer[4096];
        GetGlyphOutlineW(dc, glyphs[i], GGO_METRICS | GGO_GLYPH_INDEX, &metrics, 0, NULL,
                         &identity);
        GetGlyphOutlineW(dc, glyphs[i], GGO_BITMAP | GGO_GLYPH_INDEX, &bitmap, sizeof buffer,
                         buffer, &identity);
        const long left = metrics.gmptGlyphOrigin.x;
        const long right = left + (long)metrics.gmBlackBoxX;
        const long drawnLeft = bitmap.gmptGlyphOrigin.x;
        const long drawnRight = drawnLeft + (long)bitmap.gmBlackBoxX;
        printf("  %lc  metrics %u at %ld   bitmap %u at %ld%s\n", letters[i], metrics.gmBlackBoxX,
               left, bitmap.gmBlackBoxX, drawnLeft,
               drawnRight <= left || drawnLeft >= right ? "   <- wholly outside"
               : drawnLeft < left || drawnRight > right ? "   <- partly outside"
                                                        : "");
    }
    DeleteObject(font);
    DeleteDC(dc);
    return 0;
}
