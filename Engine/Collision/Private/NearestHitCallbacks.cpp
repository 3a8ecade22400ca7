/*
 * Turns Bullet's ray, sweep and contact reports into ranked candidates and picks one winner. Each
 * callback first filters by the body found through the object's user pointer, then offers its hits
 * to FBestHit. Rays and sweeps also hand Bullet a shrinking fraction limit, while overlaps rank by
 * negated depth. The winner is settled in Get, once the query has finished.
 */
#include "NearestHitCallbacks.h"

using BulletShapeBuilder::FromBullet;

namespace
{
bool AdmitsProxy(const FCollisionQueryFilter& Filter, const btBroadphaseProxy* Proxy)
{
	const auto* Object = static_cast<const btCollisionObject*>(Proxy->m_clientObject);
	return Filter.Admits(FCollisionSceneEntry::Of(*Object).Body);
}

// Only the basis is applied, because a normal is a direction and must not pick up the object's
// position.
FVector WorldNormal(const btCollisionObject& Object, const btVector3& Normal, bool bNormalInWorldSpace)
{
	return FromBullet(bNormalInWorldSpace ? Normal : Object.getWorldTransform().getBasis() * Normal);
}

// The fraction past which a query need not look: the best rank plus the tolerance, as a share of the length.
btScalar FractionLimit(const FBestHit& Best, double Length)
{
	// Length must be above zero. With length 1000, best rank 400 and tolerance 1 this gives 0.401;
	// before any hit the infinite limit is cut to 1.
	return btScalar(FMath::Min(Best.GetRankLimit() / Length, 1.0));
}
} // namespace

// Lowering MinRank does not remove earlier candidates that now lie past the limit; Get skips them.
void FBestHit::Offer(const FHitCandidate& Candidate)
{
	if (Candidate.Rank <= GetRankLimit())
	{
		Candidates.push_back(Candidate);
		MinRank = FMath::Min(MinRank, Candidate.Rank);
	}
}

const FHitCandidate& FBestHit::Get() const
{
	check(HasHit());
	const FHitCandidate* Best = nullptr;
	for (const FHitCandidate& Candidate : Candidates)
	{
		// Tested again against the final limit: with tolerance 0.1, ranks 5.0 then 4.88 are both
		// stored, but only 4.88 is within 4.98.
		const bool bInTie = Candidate.Rank <= GetRankLimit();
		if (bInTie && (!Best || Candidate.Entry->OrderKey(Candidate.Part) < Best->Entry->OrderKey(Best->Part)))
		{
			Best = &Candidate;
		}
	}
	return *Best;
}

FNearestRayCallback::FNearestRayCallback(const FCollisionQueryFilter& InFilter, double InLength, double RankTolerance)
    : Best(RankTolerance), Filter(InFilter), Length(InLength)
{
}

bool FNearestRayCallback::needsCollision(btBroadphaseProxy* Proxy) const
{
	return AdmitsProxy(Filter, Proxy);
}

btScalar FNearestRayCallback::addSingleResult(btCollisionWorld::LocalRayResult& Result, bool bNormalInWorldSpace)
{
	const btCollisionObject& Object = *Result.m_collisionObject;
	Best.Offer({&FCollisionSceneEntry::Of(Object), Object.getUserIndex(), Result.m_hitFraction * Length,
	            FVector::ZeroVector, WorldNormal(Object, Result.m_hitNormalLocal, bNormalInWorldSpace)});
	// Set slightly past the best hit rather than at it, so Bullet goes on reporting hits that may
	// tie and win on order key.
	m_closestHitFraction = FractionLimit(Best, Length);
	return m_closestHitFraction;
}

FNearestSweepCallback::FNearestSweepCallback(const FCollisionQueryFilter& InFilter, double InLength,
                                             double RankTolerance)
    : Best(RankTolerance), Filter(InFilter), Length(InLength)
{
}

bool FNearestSweepCallback::needsCollision(btBroadphaseProxy* Proxy) const
{
	return AdmitsProxy(Filter, Proxy);
}

btScalar FNearestSweepCallback::addSingleResult(btCollisionWorld::LocalConvexResult& Result, bool bNormalInWorldSpace)
{
	const btCollisionObject& Object = *Result.m_hitCollisionObject;
	// Despite its name, m_hitPointLocal holds a world-space point, so unlike the normal it needs
	// no rotation.
	Best.Offer({&FCollisionSceneEntry::Of(Object), Object.getUserIndex(), Result.m_hitFraction * Length,
	            FromBullet(Result.m_hitPointLocal), WorldNormal(Object, Result.m_hitNormalLocal, bNormalInWorldSpace)});
	m_closestHitFraction = FractionLimit(Best, Length);
	return m_closestHitFraction;
}

FDeepestOverlapCallback::FDeepestOverlapCallback(const FCollisionQueryFilter& InFilter,
                                                 const btCollisionObject& InProbe, double InProbeRadius,
                                                 double InMinDepth, bool bInSolidsOnly, double DepthTolerance)
    : Best(DepthTolerance), Filter(InFilter), Probe(InProbe), ProbeRadius(InProbeRadius), MinDepth(InMinDepth),
      bSolidsOnly(bInSolidsOnly)
{
}

bool FDeepestOverlapCallback::needsCollision(btBroadphaseProxy* Proxy) const
{
	const auto* Object = static_cast<const btCollisionObject*>(Proxy->m_clientObject);
	return AdmitsProxy(Filter, Proxy) && !(bSolidsOnly && Object->getCollisionShape()->isConcave());
}

btScalar FDeepestOverlapCallback::addSingleResult(btManifoldPoint& Point, const btCollisionObjectWrapper* Wrapper0,
                                                  int32, int32, const btCollisionObjectWrapper* Wrapper1, int32, int32)
{
	// Bullet's distance is negative when shapes overlap: distance -3 with probe radius 1 is depth
	// 2, offered below as rank -2.
	const double Depth = -Point.getDistance() - ProbeRadius;
	if (Depth <= MinDepth)
	{
		return 0;
	}
	// The normal on object B points towards A; the way out for the probe is along it when the probe is A.
	const bool bProbeIsA = Wrapper0->getCollisionObject() == &Probe;
	const btCollisionObject& Other = *(bProbeIsA ? Wrapper1 : Wrapper0)->getCollisionObject();
	const FVector NormalOnB = FromBullet(Point.m_normalWorldOnB);
	Best.Offer({&FCollisionSceneEntry::Of(Other), Other.getUserIndex(), -Depth,
	            FromBullet(bProbeIsA ? Point.getPositionWorldOnB() : Point.getPositionWorldOnA()),
	            bProbeIsA ? NormalOnB : -NormalOnB});
	return 0;
}
