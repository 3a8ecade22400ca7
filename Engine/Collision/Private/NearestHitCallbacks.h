#pragma once

#include "CollisionQueryFilter.h"
#include "CollisionSceneEntry.h"

#include <btBulletCollisionCommon.h>

#include <limits>
#include <vector>

// The callbacks through which Bullet reports what a trace, a sweep or an overlap probe meets. Each asks the query
// filter about every candidate before Bullet tests it exactly, and keeps the best hit.

// A hit that Bullet reported. Rank orders hits (smaller is better): the distance along the query, or minus the depth
// of an overlap. Point and Normal are in world space; Normal faces the query (leads out of an overlap).
struct FHitCandidate
{
	const FCollisionSceneEntry* Entry = nullptr;
	int32 Part = INDEX_NONE;
	double Rank = 0.0;
	FVector Point = FVector::ZeroVector;
	FVector Normal = FVector::ZeroVector;
};

// The hits of one query that may still win: the one with the lowest rank, and between ranks within the tolerance of
// it, the lowest order key. All of them are kept to the end, so the winner does not depend on the order in which
// Bullet reports them.
class FBestHit
{
public:
	explicit FBestHit(double InRankTolerance) : RankTolerance(InRankTolerance) {}

	void Offer(const FHitCandidate& Candidate);
	bool HasHit() const { return !Candidates.empty(); }
	const FHitCandidate& Get() const;
	// The rank beyond which nothing can win any more.
	double GetRankLimit() const { return MinRank + RankTolerance; }

private:
	double RankTolerance;
	double MinRank = std::numeric_limits<double>::infinity();
	std::vector<FHitCandidate> Candidates;
};

class FNearestRayCallback : public btCollisionWorld::RayResultCallback
{
public:
	FNearestRayCallback(const FCollisionQueryFilter& InFilter, double InLength, double RankTolerance);

	bool needsCollision(btBroadphaseProxy* Proxy) const override;
	btScalar addSingleResult(btCollisionWorld::LocalRayResult& Result, bool bNormalInWorldSpace) override;

	FBestHit Best;

private:
	const FCollisionQueryFilter& Filter;
	double Length;
};

class FNearestSweepCallback : public btCollisionWorld::ConvexResultCallback
{
public:
	FNearestSweepCallback(const FCollisionQueryFilter& InFilter, double InLength, double RankTolerance);

	bool needsCollision(btBroadphaseProxy* Proxy) const override;
	btScalar addSingleResult(btCollisionWorld::LocalConvexResult& Result, bool bNormalInWorldSpace) override;

	FBestHit Best;

private:
	const FCollisionQueryFilter& Filter;
	double Length;
};

// The deepest overlap of a probe object (not in the world) with the shapes the filter admits. ProbeRadius is taken
// off every depth, so a tiny sphere probes whether a point lies inside. Triangle meshes are left out when
// bSolidsOnly, as a surface has no inside.
class FDeepestOverlapCallback : public btCollisionWorld::ContactResultCallback
{
public:
	FDeepestOverlapCallback(const FCollisionQueryFilter& InFilter, const btCollisionObject& InProbe,
	                        double InProbeRadius, double InMinDepth, bool bInSolidsOnly, double DepthTolerance);

	bool needsCollision(btBroadphaseProxy* Proxy) const override;
	btScalar addSingleResult(btManifoldPoint& Point, const btCollisionObjectWrapper* Wrapper0, int32 PartId0,
	                         int32 Index0, const btCollisionObjectWrapper* Wrapper1, int32 PartId1,
	                         int32 Index1) override;

	FBestHit Best;

private:
	const FCollisionQueryFilter& Filter;
	const btCollisionObject& Probe;
	double ProbeRadius;
	double MinDepth;
	bool bSolidsOnly;
};
