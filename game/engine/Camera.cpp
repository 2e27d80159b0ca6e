/*
 * Holds a camera's parameters and derives matrices, frustum planes and the right vector on demand,
 * keeping each until the parameters change. After Set, GetViewMatrix has to be called before the
 * combined matrix or the planes are fetched, because it rebuilds the projection and marks those
 * two as outdated.
 */
#include "game/engine/Camera.hpp"

#include "Common/Frustum.hpp"
#include "Common/MathMatrix.hpp"
#include "Common/MathVector.hpp"

void Camera::Set(const common::VEC3& eye, const common::VEC3& direction, const common::VEC3& up, float fovY,
                 float aspect, float zNear, float zFar)
{
    m_Eye = eye;
    m_Direction = direction;
    m_Up = up;
    m_FovY = fovY;
    m_Aspect = aspect;
    m_Near = zNear;
    m_Far = zFar;
    m_ViewValid = false;
    m_RightValid = false;
}

const common::MATRIX& Camera::GetViewMatrix()
{
    if (!m_ViewValid) {
        m_View = common::MatrixLookToLH(m_Eye, m_Direction, m_Up);
        m_Projection = common::MatrixPerspectiveFovLH(m_FovY, m_Aspect, m_Near, m_Far);
        m_ViewProjValid = false;
        m_PlanesValid = false;
        m_ViewValid = true;
    }
    return m_View;
}

const common::MATRIX& Camera::GetViewProjMatrix()
{
    if (!m_ViewProjValid) {
        m_ViewProj = m_View * m_Projection;
        m_ViewProjValid = true;
    }
    return m_ViewProj;
}

const common::FRUSTUM& Camera::GetFrustumPlanes()
{
    if (!m_PlanesValid) {
        m_Planes = common::FrustumFromMatrix(GetViewProjMatrix());
        // Unit normals make a plane's value at a point a true distance.
        for (common::PLANE& plane : m_Planes.planes)
            plane = common::NormalizePlane(plane);
        m_PlanesValid = true;
    }
    return m_Planes;
}

const common::VEC3& Camera::GetRightVector()
{
    if (!m_RightValid) {
        // Left-handed order: up (0,1,0) and direction (0,0,1) give (1,0,0). The two must not be
        // parallel, or the cross product is zero.
        m_Right = common::Normalize(common::Cross(m_Up, m_Direction));
        m_RightValid = true;
    }
    return m_Right;
}
