// The statue figure: mesh tables compiled into the program and the display list built from them.
#pragma once
#include <GL/gl.h>

#include <cstdint>

namespace mirefall {

struct TStatueTriangle {
    int32_t v[3], n[3], t[3];  // vertex, normal and texture-coordinate indices per corner
};

// The generated tables (statue_mesh.cpp in the build tree).
extern const float StatueVertices[][3];
extern const float StatueNormals[][3];
extern const float StatueTexCoords[][2];
extern const TStatueTriangle StatueTriangles[];
extern const int StatueVertexCount, StatueNormalCount, StatueTexCoordCount, StatueTriangleCount;

extern GLuint StatueList;

// Compiles (does not execute) one list with a single triangle batch.
GLuint BuildStatueList();

}  // namespace mirefall
