#pragma once

#include "Box.h"
#include "IntPoint.h"
#include "RenderRecords.h"

#include <glm/glm.hpp>

// The camera of one frame: world to clip space for a view on a viewport, with its inverse and frustum.
// Camera space: X right, Y up, depth along the view direction; the depth range runs from NearPlane to FarPlane.
class FViewProjection
{
public:
	static constexpr double NearPlane = 10.0;    // cm
	static constexpr double FarPlane = 500000.0; // cm

	FViewProjection(const FRenderView& View, FIntPoint Viewport);

	FProjectedPoint Project(const FVector& World) const;
	void Deproject(FVector2D Screen, FVector& OutOrigin, FVector& OutDirection) const;
	// False only when the box lies wholly outside one plane of the frustum.
	bool IsVisible(const FBox& Box) const;

	const glm::mat4& GetMatrix() const { return Matrix; }
	const glm::mat4& GetInverse() const { return Inverse; }
	const FVector& GetLocation() const { return Location; }

private:
	FVector Location;
	FIntPoint Viewport;
	glm::dmat4 Precise;
	glm::mat4 Matrix;
	glm::mat4 Inverse;
	glm::dvec4 Planes[6];
};
