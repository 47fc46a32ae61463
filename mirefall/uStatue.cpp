// The statue display list: every triangle corner as normal, texture coordinate, vertex.
#include "uStatue.h"

namespace mirefall {

GLuint StatueList = 0;

GLuint BuildStatueList() {
    const GLuint list = glGenLists(1);
    if (list == 0) return 0;
    glNewList(list, GL_COMPILE);
    glBegin(GL_TRIANGLES);
    for (int i = 0; i < StatueTriangleCount; ++i) {
        const TStatueTriangle& tri = StatueTriangles[i];
        for (int k = 0; k < 3; ++k) {
            glNormal3fv(StatueNormals[tri.n[k]]);
            glTexCoord2fv(StatueTexCoords[tri.t[k]]);
            glVertex3fv(StatueVertices[tri.v[k]]);
        }
    }
    glEnd();
    glEndList();
    return list;
}

}  // namespace mirefall
