// The page's GL: mirefall's GL 1.1 calls land here (this header is put before every mirefall
// source in the browser build). The browser's fixed-function emulation lacks display lists,
// glBitmap, the double-precision vertex forms and mipmap building, and it garbles attributes
// given once for several vertices; this layer records lists, draws bitmaps as textured
// quads and hands every primitive over as arrays with each attribute per vertex.
#pragma once
#ifdef __cplusplus
#include <GL/gl.h>
#include <GL/glu.h>

namespace mirefall::webgl {

void Begin(GLenum mode);
void End();
void Vertex3f(GLfloat x, GLfloat y, GLfloat z);
void Vertex3fv(const GLfloat* v);
void Vertex3d(GLdouble x, GLdouble y, GLdouble z);
void Vertex2f(GLfloat x, GLfloat y);
void Vertex2d(GLdouble x, GLdouble y);
void Vertex2i(GLint x, GLint y);
void TexCoord2f(GLfloat u, GLfloat v);
void TexCoord2fv(const GLfloat* v);
void TexCoord2d(GLdouble u, GLdouble v);
void Normal3f(GLfloat x, GLfloat y, GLfloat z);
void Normal3fv(const GLfloat* v);
void Normal3d(GLdouble x, GLdouble y, GLdouble z);
void Color3f(GLfloat r, GLfloat g, GLfloat b);
void Color3fv(const GLfloat* v);
void Color4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a);
void Color4fv(const GLfloat* v);
void Color3ub(GLubyte r, GLubyte g, GLubyte b);
void Color4ub(GLubyte r, GLubyte g, GLubyte b, GLubyte a);
void Color3d(GLdouble r, GLdouble g, GLdouble b);
void Color4d(GLdouble r, GLdouble g, GLdouble b, GLdouble a);

void Enable(GLenum cap);
void Disable(GLenum cap);
void BlendFunc(GLenum src, GLenum dst);
void BindTexture(GLenum target, GLuint texture);
void TexEnvi(GLenum target, GLenum pname, GLint value);
void TexParameteri(GLenum target, GLenum pname, GLint value);
void Hint(GLenum target, GLenum mode);
void LineWidth(GLfloat width);
void PointSize(GLfloat size);
void ShadeModel(GLenum mode);
void DepthFunc(GLenum func);
void PixelStorei(GLenum pname, GLint value);
void GetIntegerv(GLenum pname, GLint* out);
void GetBooleanv(GLenum pname, GLboolean* out);
void GetDoublev(GLenum pname, GLdouble* out);  // the matrices
void TexImage2D(GLenum target, GLint level, GLint internal, GLsizei w, GLsizei h, GLint border,
                GLenum format, GLenum type, const void* pixels);
GLint Build2DMipmaps(GLenum target, GLint internal, GLsizei w, GLsizei h, GLenum format,
                     GLenum type, const void* pixels);

void MatrixMode(GLenum mode);
void PushMatrix();
void PopMatrix();
void LoadIdentity();
void Translated(GLdouble x, GLdouble y, GLdouble z);
void Translatef(GLfloat x, GLfloat y, GLfloat z);
void Rotated(GLdouble angle, GLdouble x, GLdouble y, GLdouble z);
void Rotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z);
void Scaled(GLdouble x, GLdouble y, GLdouble z);
void Scalef(GLfloat x, GLfloat y, GLfloat z);
void Ortho(GLdouble l, GLdouble r, GLdouble b, GLdouble t, GLdouble n, GLdouble f);
void Perspective(GLdouble fovy, GLdouble aspect, GLdouble n, GLdouble f);
void LookAt(GLdouble ex, GLdouble ey, GLdouble ez, GLdouble cx, GLdouble cy, GLdouble cz,
            GLdouble ux, GLdouble uy, GLdouble uz);

// Vertex arrays: read on the call (in a list, as it is compiled) and drawn as glBegin/glEnd.
void EnableClientState(GLenum array);
void DisableClientState(GLenum array);
void VertexPointer(GLint size, GLenum type, GLsizei stride, const void* pointer);
void TexCoordPointer(GLint size, GLenum type, GLsizei stride, const void* pointer);
void ColorPointer(GLint size, GLenum type, GLsizei stride, const void* pointer);
void NormalPointer(GLenum type, GLsizei stride, const void* pointer);
void ArrayElement(GLint i);
void DrawArrays(GLenum mode, GLint first, GLsizei count);
void DrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices);

GLuint GenLists(GLsizei range);
void DeleteLists(GLuint list, GLsizei range);
GLboolean IsList(GLuint list);
void NewList(GLuint list, GLenum mode);
void EndList();
void CallList(GLuint list);
void CallLists(GLsizei n, GLenum type, const void* lists);
void ListBase(GLuint base);
void RasterPos2d(GLdouble x, GLdouble y);
void RasterPos2f(GLfloat x, GLfloat y);
void RasterPos2i(GLint x, GLint y);
void RasterPos3f(GLfloat x, GLfloat y, GLfloat z);
void Bitmap(GLsizei w, GLsizei h, GLfloat xorig, GLfloat yorig, GLfloat xmove, GLfloat ymove,
            const GLubyte* bits);

}  // namespace mirefall::webgl

#define glBegin mirefall::webgl::Begin
#define glEnd mirefall::webgl::End
#define glVertex3f mirefall::webgl::Vertex3f
#define glVertex3fv mirefall::webgl::Vertex3fv
#define glVertex3d mirefall::webgl::Vertex3d
#define glVertex2f mirefall::webgl::Vertex2f
#define glVertex2d mirefall::webgl::Vertex2d
#define glVertex2i mirefall::webgl::Vertex2i
#define glTexCoord2f mirefall::webgl::TexCoord2f
#define glTexCoord2fv mirefall::webgl::TexCoord2fv
#define glTexCoord2d mirefall::webgl::TexCoord2d
#define glNormal3f mirefall::webgl::Normal3f
#define glNormal3fv mirefall::webgl::Normal3fv
#define glNormal3d mirefall::webgl::Normal3d
#define glColor3f mirefall::webgl::Color3f
#define glColor3fv mirefall::webgl::Color3fv
#define glColor4f mirefall::webgl::Color4f
#define glColor4fv mirefall::webgl::Color4fv
#define glColor3ub mirefall::webgl::Color3ub
#define glColor4ub mirefall::webgl::Color4ub
#define glColor3d mirefall::webgl::Color3d
#define glColor4d mirefall::webgl::Color4d
#define glEnable mirefall::webgl::Enable
#define glDisable mirefall::webgl::Disable
#define glBlendFunc mirefall::webgl::BlendFunc
#define glBindTexture mirefall::webgl::BindTexture
#define glTexEnvi mirefall::webgl::TexEnvi
#define glTexParameteri mirefall::webgl::TexParameteri
#define glHint mirefall::webgl::Hint
#define glLineWidth mirefall::webgl::LineWidth
#define glPointSize mirefall::webgl::PointSize
#define glShadeModel mirefall::webgl::ShadeModel
#define glDepthFunc mirefall::webgl::DepthFunc
#define glPixelStorei mirefall::webgl::PixelStorei
#define glGetIntegerv mirefall::webgl::GetIntegerv
#define glGetBooleanv mirefall::webgl::GetBooleanv
#define glGetDoublev mirefall::webgl::GetDoublev
#define glTexImage2D mirefall::webgl::TexImage2D
#define gluBuild2DMipmaps mirefall::webgl::Build2DMipmaps
#define glMatrixMode mirefall::webgl::MatrixMode
#define glPushMatrix mirefall::webgl::PushMatrix
#define glPopMatrix mirefall::webgl::PopMatrix
#define glLoadIdentity mirefall::webgl::LoadIdentity
#define glTranslated mirefall::webgl::Translated
#define glTranslatef mirefall::webgl::Translatef
#define glRotated mirefall::webgl::Rotated
#define glRotatef mirefall::webgl::Rotatef
#define glScaled mirefall::webgl::Scaled
#define glScalef mirefall::webgl::Scalef
#define glOrtho mirefall::webgl::Ortho
#define gluPerspective mirefall::webgl::Perspective
#define gluLookAt mirefall::webgl::LookAt
#define glEnableClientState mirefall::webgl::EnableClientState
#define glDisableClientState mirefall::webgl::DisableClientState
#define glVertexPointer mirefall::webgl::VertexPointer
#define glTexCoordPointer mirefall::webgl::TexCoordPointer
#define glColorPointer mirefall::webgl::ColorPointer
#define glNormalPointer mirefall::webgl::NormalPointer
#define glArrayElement mirefall::webgl::ArrayElement
#define glDrawArrays mirefall::webgl::DrawArrays
#define glDrawElements mirefall::webgl::DrawElements
#define glGenLists mirefall::webgl::GenLists
#define glDeleteLists mirefall::webgl::DeleteLists
#define glIsList mirefall::webgl::IsList
#define glNewList mirefall::webgl::NewList
#define glEndList mirefall::webgl::EndList
#define glCallList mirefall::webgl::CallList
#define glCallLists mirefall::webgl::CallLists
#define glListBase mirefall::webgl::ListBase
#define glRasterPos2d mirefall::webgl::RasterPos2d
#define glRasterPos2f mirefall::webgl::RasterPos2f
#define glRasterPos2i mirefall::webgl::RasterPos2i
#define glRasterPos3f mirefall::webgl::RasterPos3f
#define glBitmap mirefall::webgl::Bitmap
#endif
