// The engine's view: an eye, a viewing direction and an up vector with a
// perspective lens. Every derived value (matrices, frustum planes, sideways
// vector) is computed on demand and cached with its own validity flag, so
// the drawing parts may ask for them freely within a frame.
#pragma once

#include "Common/MathTypes.hpp"

class Camera {
public:
    // The direction need not be unit length.
    void Set(const common::VEC3& eye, const common::VEC3& direction, const common::VEC3& up, float fovY, float aspect,
             float zNear, float zFar);

    // Rebuilds the view and projection together; read the projection after this call.
    const common::MATRIX& GetViewMatrix();
    const common::MATRIX& GetProjectionMatrix() const { return m_Projection; }
    // View * projection; called after GetViewMatrix.
    const common::MATRIX& GetViewProjMatrix();
    // Normalised, in the order left, right, top, bottom, near, far.
    const common::FRUSTUM& GetFrustumPlanes();
    // normalise (up x direction).
    const common::VEC3& GetRightVector();

    const common::VEC3& GetEye() const { return m_Eye; }
    const common::VEC3& GetDirection() const { return m_Direction; }
    const common::VEC3& GetUp() const { return m_Up; }
    float GetFovY() const { return m_FovY; }
    float GetAspect() const { return m_Aspect; }
    float GetNear() const { return m_Near; }
    float GetFar() const { return m_Far; }

private:
    common::VEC3 m_Eye{0.0f, 0.0f, 0.0f};
    common::VEC3 m_Direction{0.0f, 0.0f, 1.0f};
    common::VEC3 m_Up{0.0f, 1.0f, 0.0f};
    float m_FovY = 0.0f;
    float m_Aspect = 1.0f;
    float m_Near = 0.0f;
    float m_Far = 0.0f;
    common::MATRIX m_View{};
    common::MATRIX m_Projection{};
    common::MATRIX m_ViewProj{};
    bool m_ViewProjValid = false;
    common::FRUSTUM m_Planes{};
    bool m_PlanesValid = false;
    bool m_ViewValid = false;
    common::VEC3 m_Right{0.0f, 0.0f, 0.0f};
    bool m_RightValid = false;
};
