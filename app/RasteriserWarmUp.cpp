#include "app/RasteriserWarmUp.h"

#include <QByteArray>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>

#include <array>

namespace {

// The assembly program interface of the compatibility profile: its programs go to the driver
// without the GLSL compiler, whose built-in library would stay in memory for good (the scene
// graph itself loads its programs ready-linked from its cache).
constexpr GLenum kVertexProgram = 0x8620;
constexpr GLenum kFragmentProgram = 0x8804;
constexpr GLenum kProgramFormatAscii = 0x8875;
constexpr GLenum kProgramErrorPosition = 0x864B;

struct AssemblyPrograms
{
    using Gen = void(QOPENGLF_APIENTRYP)(GLsizei, GLuint *);
    using Bind = void(QOPENGLF_APIENTRYP)(GLenum, GLuint);
    using String = void(QOPENGLF_APIENTRYP)(GLenum, GLenum, GLsizei, const void *);

    explicit AssemblyPrograms(QOpenGLContext *context)
        : gen(reinterpret_cast<Gen>(context->getProcAddress("glGenProgramsARB")))
        , remove(reinterpret_cast<Gen>(context->getProcAddress("glDeleteProgramsARB")))
        , bind(reinterpret_cast<Bind>(context->getProcAddress("glBindProgramARB")))
        , string(reinterpret_cast<String>(context->getProcAddress("glProgramStringARB")))
    {}
    bool usable() const { return gen && remove && bind && string; }

    Gen gen;
    Gen remove;
    Bind bind;
    String string;
};

// One kind of triangle: the inputs its fragment program reads, and of each which parts. The
// inputs follow the scene graph's shaders for the first screen: a colour per corner (rectangles,
// their soft edges and gradients), a picture coordinate (pictures, single-colour text) and text
// drawn with its neighbours across the row, which the driver packs into three and a half inputs.
struct TriangleKind
{
    const char *vertex;
    const char *fragment;
};

constexpr std::array<TriangleKind, 3> kKinds{{
    {"!!ARBvp1.0\nMOV result.position, vertex.attrib[0];\n"
     "MOV result.texcoord[0], vertex.attrib[1];\nEND\n",
     "!!ARBfp1.0\nMOV result.color, fragment.texcoord[0];\nEND\n"},
    {"!!ARBvp1.0\nMOV result.position, vertex.attrib[0];\n"
     "MOV result.texcoord[0], vertex.attrib[1];\nEND\n",
     "!!ARBfp1.0\nMOV result.color, fragment.texcoord[0].xyxy;\nEND\n"},
    {"!!ARBvp1.0\nMOV result.position, vertex.attrib[0];\n"
     "MOV result.texcoord[0], vertex.attrib[1];\nMOV result.texcoord[1], vertex.attrib[1];\n"
     "MOV result.texcoord[2], vertex.attrib[1];\nMOV result.texcoord[3], vertex.attrib[1];\n"
     "END\n",
     "!!ARBfp1.0\nTEMP sum;\nADD sum, fragment.texcoord[0], fragment.texcoord[1];\n"
     "ADD sum, sum, fragment.texcoord[2];\nADD result.color, sum, fragment.texcoord[3].xyxy;\n"
     "END\n"},
}};

bool isSoftwareRasteriser(QOpenGLExtraFunctions *gl)
{
    const auto *renderer = reinterpret_cast<const char *>(gl->glGetString(GL_RENDERER));
    return renderer && QByteArray(renderer).contains("llvmpipe");
}

// Loads one stage's program into the bound name; whether the driver took it.
bool loaded(QOpenGLExtraFunctions *gl, const AssemblyPrograms &programs, GLenum stage,
            const char *text)
{
    programs.string(stage, kProgramFormatAscii, GLsizei(qstrlen(text)), text);
    GLint errorAt = -1;
    gl->glGetIntegerv(kProgramErrorPosition, &errorAt);
    return errorAt == -1;
}

} // namespace

bool RasteriserWarmUp::prepare(QOpenGLContext *context)
{
    if (context->isOpenGLES() || context->format().profile() == QSurfaceFormat::CoreProfile)
        return false;
    QOpenGLExtraFunctions *gl = context->extraFunctions();
    const AssemblyPrograms programs(context);
    if (!isSoftwareRasteriser(gl) || !programs.usable())
        return false;

    // A target of a few pixels, and one triangle across it: a position and one more input per
    // corner.
    constexpr int kSide = 4;
    GLint viewport[4] = {};
    gl->glGetIntegerv(GL_VIEWPORT, viewport);
    GLuint target = 0;
    gl->glGenRenderbuffers(1, &target);
    gl->glBindRenderbuffer(GL_RENDERBUFFER, target);
    gl->glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kSide, kSide);
    GLuint framebuffer = 0;
    gl->glGenFramebuffers(1, &framebuffer);
    gl->glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl->glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, target);
    gl->glViewport(0, 0, kSide, kSide);

    constexpr GLfloat kCorners[] = {-1, -1, 0, 1, 0,  0, 0, 1, 3, -1, 0, 1,
                                    2,  0,  0, 1, -1, 3, 0, 1, 0, 2,  0, 1};
    GLuint vertexArray = 0;
    GLuint buffer = 0;
    gl->glGenVertexArrays(1, &vertexArray);
    gl->glBindVertexArray(vertexArray);
    gl->glGenBuffers(1, &buffer);
    gl->glBindBuffer(GL_ARRAY_BUFFER, buffer);
    gl->glBufferData(GL_ARRAY_BUFFER, sizeof(kCorners), kCorners, GL_STATIC_DRAW);
    constexpr GLsizei kStride = 8 * sizeof(GLfloat);
    gl->glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, kStride, nullptr);
    gl->glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, kStride,
                              reinterpret_cast<const void *>(4 * sizeof(GLfloat)));
    gl->glEnableVertexAttribArray(0);
    gl->glEnableVertexAttribArray(1);

    GLuint names[2] = {};
    programs.gen(2, names);
    gl->glEnable(kVertexProgram);
    gl->glEnable(kFragmentProgram);
    bool drewAll = true;
    for (const TriangleKind &kind : kKinds) {
        programs.bind(kVertexProgram, names[0]);
        programs.bind(kFragmentProgram, names[1]);
        if (loaded(gl, programs, kVertexProgram, kind.vertex) &&
            loaded(gl, programs, kFragmentProgram, kind.fragment)) {
            gl->glDrawArrays(GL_TRIANGLES, 0, 3);
        } else {
            drewAll = false;
        }
    }
    gl->glFinish();

    gl->glDisable(kVertexProgram);
    gl->glDisable(kFragmentProgram);
    programs.bind(kVertexProgram, 0);
    programs.bind(kFragmentProgram, 0);
    programs.remove(2, names);
    gl->glDisableVertexAttribArray(0);
    gl->glDisableVertexAttribArray(1);
    gl->glBindBuffer(GL_ARRAY_BUFFER, 0);
    gl->glBindVertexArray(0);
    gl->glDeleteBuffers(1, &buffer);
    gl->glDeleteVertexArrays(1, &vertexArray);
    gl->glBindFramebuffer(GL_FRAMEBUFFER, 0);
    gl->glDeleteFramebuffers(1, &framebuffer);
    gl->glBindRenderbuffer(GL_RENDERBUFFER, 0);
    gl->glDeleteRenderbuffers(1, &target);
    gl->glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    return drewAll;
}
