/*
 * Builds one double-precision world-to-clip matrix in the constructor, then answers point, pixel
 * and box queries from it without changing state. Project maps a point through the matrix to
 * pixels, Deproject runs that mapping backwards through the inverse, and IsVisible tests boxes
 * against planes summed from the same rows, so all three agree on one camera.
 */
#include "ViewProjection.h"

#include <algorithm>
#include <cmath>

namespace
{
// Fields of view outside this range (degrees) are clamped: the projection degenerates at 0 and 180.
constexpr double MinFieldOfView = 1.0;
constexpr double MaxFieldOfView = 170.0;

// Multiplied by (P, 1), the row gives Axis · (P - Eye) * Scale, so the camera's position sits in
// the last component.
glm::dvec4 Row(const FVector& Axis, const FVector& Eye, double Scale)
{
	return glm::dvec4(Axis.X, Axis.Y, Axis.Z, -(Axis | Eye)) * Scale;
}
} // namespace

FViewProjection::FViewProjection(const FRenderView& View, FIntPoint InViewport)
    : Location(View.Location), Viewport(InViewport)
{
	const double Aspect = View.AspectRatio > 0.f
	                          ? View.AspectRatio
	                          : static_cast<double>(std::max(Viewport.X, 1)) / std::max(Viewport.Y, 1);
	const double HalfAngle =
	    FMath::DegreesToRadians(std::clamp<double>(View.FieldOfView, MinFieldOfView, MaxFieldOfView)) * 0.5;
	const double FocalX = 1.0 / std::tan(HalfAngle);
	// The field of view is horizontal, so the aspect scales Y: 90 degrees at 16:9 gives FocalX 1
	// and FocalY about 1.78.
	const double FocalY = FocalX * Aspect;
	const FVector Forward = View.Rotation.RotateVector(FVector::ForwardVector);
	const FVector Right = View.Rotation.RotateVector(FVector::RightVector);
	const FVector Up = View.Rotation.RotateVector(FVector::UpVector);
	const double DepthScale = (FarPlane + NearPlane) / (FarPlane - NearPlane);
	// Puts z / w at -1 on NearPlane and 1 on FarPlane: a depth of 10 gives z = -10 and w = 10.
	const double DepthOffset = -2.0 * FarPlane * NearPlane / (FarPlane - NearPlane);
	const glm::dvec4 Rows[4] = {Row(Right, Location, FocalX), Row(Up, Location, FocalY),
	                            Row(Forward, Location, DepthScale) + glm::dvec4(0.0, 0.0, 0.0, DepthOffset),
	                            Row(Forward, Location, 1.0)};
	for (int Column = 0; Column < 4; ++Column)
	{
		for (int RowIndex = 0; RowIndex < 4; ++RowIndex)
		{
			// glm indexes the column first.
			Precise[Column][RowIndex] = Rows[RowIndex][Column];
		}
	}
	Matrix = glm::mat4(Precise);
	Inverse = glm::mat4(glm::inverse(Precise));
	// Each plane keeps the points with Plane · (x, y, z, 1) >= 0: w ± x, w ± y, w ± z.
	for (int Axis = 0; Axis < 3; ++Axis)
	{
		Planes[Axis * 2] = Rows[3] + Rows[Axis];
		Planes[Axis * 2 + 1] = Rows[3] - Rows[Axis];
	}
}

FProjectedPoint FViewProjection::Project(const FVector& World) const
{
	const glm::dvec4 Clip = Precise * glm::dvec4(World.X, World.Y, World.Z, 1.0);
	FProjectedPoint Result;
	Result.Depth = Clip.w;
	Result.bInFront = Clip.w > 0.0;
	// Keeps the sign of w, which mirrors points behind the camera; only a w too close to zero to
	// divide by is replaced.
	const double W = std::abs(Clip.w) > 1e-9 ? Clip.w : 1e-9;
	Result.Screen = FVector2D((Clip.x / W * 0.5 + 0.5) * Viewport.X, (0.5 - Clip.y / W * 0.5) * Viewport.Y);
	return Result;
}

void FViewProjection::Deproject(FVector2D Screen, FVector& OutOrigin, FVector& OutDirection) const
{
	const double X = Screen.X / std::max(Viewport.X, 1) * 2.0 - 1.0;
	const double Y = 1.0 - Screen.Y / std::max(Viewport.Y, 1) * 2.0;
	const glm::dmat4 InversePrecise = glm::inverse(Precise);
	const glm::dvec4 Near = InversePrecise * glm::dvec4(X, Y, -1.0, 1.0);
	const glm::dvec4 Far = InversePrecise * glm::dvec4(X, Y, 1.0, 1.0);
	const FVector NearPoint(Near.x / Near.w, Near.y / Near.w, Near.z / Near.w);
	// The ray starts at the eye, not on the near plane; a pixel's near and far points lie on one
	// line through the eye.
	OutOrigin = Location;
	OutDirection = (FVector(Far.x / Far.w, Far.y / Far.w, Far.z / Far.w) - NearPoint).GetSafeNormal();
}

bool FViewProjection::IsVisible(const FBox& Box) const
{
	if (!Box.IsValid)
	{
		return false;
	}
	for (const glm::dvec4& Plane : Planes)
	{
		// The corner farthest along the plane's normal decides.
		const double X = Plane.x >= 0.0 ? Box.Max.X : Box.Min.X;
		const double Y = Plane.y >= 0.0 ? Box.Max.Y : Box.Min.Y;
		const double Z = Plane.z >= 0.0 ? Box.Max.Z : Box.Min.Z;
		// Only the sign matters, so the planes need no normalising; a box just touching one still
		// counts as visible.
		if (Plane.x * X + Plane.y * Y + Plane.z * Z + Plane.w < 0.0)
		{
			return false;
		}
	}
	return true;
}
