/*
 * Turns a .glb file into one engine object. Import loads it into a FGltfReader and chooses a path
 * by content: static meshes walk the scene graph, skeletal meshes take the nodes that use the
 * first skin, and animations become tracks. Bones and tracks both take their names from the file's
 * nodes, and those names are what ties a sequence to a skeleton. Unreadable geometry fails the
 * import, whereas an unusable animation channel is just left out.
 */
#include "GltfImporter.h"

#include "AnimSequence.h"
#include "GltfReader.h"
#include "SkeletalMesh.h"
#include "StaticMesh.h"
#include "UObjectGlobals.h"

namespace
{
// Nodes named so hold a static mesh's convex collision hull, which is not drawn.
const char* const HullNodeName = "UCX";
const char* const HullNodePrefix = "UCX_";

// "UCX" and "UCX_Rock" match, "UCXRock" does not.
bool IsHullNode(const tinygltf::Node& Node)
{
	const FString Name(Node.name);
	return Name == HullNodeName || Name.StartsWith(HullNodePrefix);
}

bool IsNode(const tinygltf::Model& Model, int Index)
{
	return Index >= 0 && Index < static_cast<int>(Model.nodes.size());
}

bool IsMesh(const tinygltf::Model& Model, int Index)
{
	return Index >= 0 && Index < static_cast<int>(Model.meshes.size());
}

// Each node's parent; INDEX_NONE for a root.
TArray<int32> FindParents(const tinygltf::Model& Model)
{
	TArray<int32> Parents;
	Parents.Init(INDEX_NONE, static_cast<int32>(Model.nodes.size()));
	for (int32 Node = 0; Node < Parents.Num(); ++Node)
	{
		for (const int Child : Model.nodes[Node].children)
		{
			// A node listing itself is ignored, and of two nodes listing the same child the later
			// wins. Longer cycles stay in the result, so code that climbs it needs a bound.
			if (IsNode(Model, Child) && Child != Node)
			{
				Parents[Child] = Node;
			}
		}
	}
	return Parents;
}

// Walks the scene's nodes from the roots, with every node's transform composed with its parents'. A node met a
// second time (a malformed graph) is not walked again.
class FSceneWalker
{
public:
	FSceneWalker(const FGltfReader& InReader, FMeshGeometry& InGeometry, TArray<FVector>& InHull)
	    : Reader(InReader), Geometry(InGeometry), Hull(InHull)
	{
		Visited.Init(0, static_cast<int32>(Reader.GetModel().nodes.size()));
	}

	bool WalkScene()
	{
		const tinygltf::Model& Model = Reader.GetModel();
		TArray<int32> Roots;
		if (Model.scenes.empty())
		{
			const TArray<int32> Parents = FindParents(Model);
			for (int32 Node = 0; Node < Parents.Num(); ++Node)
			{
				if (Parents[Node] == INDEX_NONE)
				{
					Roots.Add(Node);
				}
			}
		}
		else
		{
			// A default scene that is unset or out of range falls back to the first scene.
			const int Scene = Model.defaultScene >= 0 && Model.defaultScene < static_cast<int>(Model.scenes.size())
			                      ? Model.defaultScene
			                      : 0;
			for (const int Node : Model.scenes[Scene].nodes)
			{
				Roots.Add(Node);
			}
		}
		for (const int32 Root : Roots)
		{
			// Relies on a default-built FGltfMatrix being the identity, so that a root's own
			// matrix is its whole placement.
			if (!Walk(Root, FGltfMatrix()))
			{
				return false;
			}
		}
		return true;
	}

private:
	bool Walk(int NodeIndex, const FGltfMatrix& ParentMatrix)
	{
		const tinygltf::Model& Model = Reader.GetModel();
		if (!IsNode(Model, NodeIndex) || Visited[NodeIndex])
		{
			// Skipping counts as success; false is kept for a primitive that cannot be read, and
			// it ends the whole walk.
			return true;
		}
		// Set before going down to the children, so that a cycle ends here instead of recursing
		// without end.
		Visited[NodeIndex] = 1;
		const tinygltf::Node& Node = Model.nodes[NodeIndex];
		// The parent stands on the left so that the node's own matrix applies first: under a
		// parent scaled by 2, a child moved by (5, 0, 0) has its origin at (10, 0, 0).
		const FGltfMatrix Matrix = ParentMatrix * Reader.GetNodeMatrix(NodeIndex);
		if (IsMesh(Model, Node.mesh))
		{
			for (const tinygltf::Primitive& Primitive : Model.meshes[Node.mesh].primitives)
			{
				if (!(IsHullNode(Node) ? AddHullPoints(Primitive, Matrix)
				                       : Reader.AppendPrimitive(Primitive, Matrix, Geometry)))
				{
					return false;
				}
			}
		}
		for (const int Child : Node.children)
		{
			if (!Walk(Child, Matrix))
			{
				return false;
			}
		}
		return true;
	}

	// Takes the positions alone, without indices, and places them in the scene. Several hull nodes
	// add to the same point list.
	bool AddHullPoints(const tinygltf::Primitive& Primitive, const FGltfMatrix& Matrix)
	{
		const auto Position = Primitive.attributes.find("POSITION");
		TArray<double> Values;
		if (Position == Primitive.attributes.end() || !Reader.ReadAccessor(Position->second, 3, Values))
		{
			return false;
		}
		for (int32 Index = 0; Index + 2 < Values.Num(); Index += 3)
		{
			Hull.Add(Matrix.TransformPoint(FVector(Values[Index], Values[Index + 1], Values[Index + 2])));
		}
		return true;
	}

	const FGltfReader& Reader;
	FMeshGeometry& Geometry;
	TArray<FVector>& Hull;
	TArray<uint8> Visited;
};

// The skin's joints as bones, parents first, and each joint's bone.
struct FSkinBones
{
	// Indexed by a joint's place in the skin, which is how vertices name their joints. Bones are
	// numbered differently, since a parent must come before its children.
	TArray<int32> JointToBone;
	FReferenceSkeleton Skeleton;
};

// False, with a warning, when the skin has no joints or they do not form a tree of distinct nodes.
bool BuildSkeleton(const FGltfReader& Reader, const tinygltf::Skin& Skin, FSkinBones& Out)
{
	const tinygltf::Model& Model = Reader.GetModel();
	if (Skin.joints.empty())
	{
		Reader.Warn("has a skin without joints");
		return false;
	}
	const TArray<int32> Parents = FindParents(Model);
	const int32 NumJoints = static_cast<int32>(Skin.joints.size());
	TArray<int32> JointOfNode;
	// The reverse of Skin.joints, which also shows when a node is listed twice.
	JointOfNode.Init(INDEX_NONE, Parents.Num());
	for (int32 Joint = 0; Joint < NumJoints; ++Joint)
	{
		if (!IsNode(Model, Skin.joints[Joint]) || JointOfNode[Skin.joints[Joint]] != INDEX_NONE)
		{
			Reader.Warn("has a skin whose joints are not distinct nodes");
			return false;
		}
		JointOfNode[Skin.joints[Joint]] = Joint;
	}
	// A joint's parent bone is the nearest joint above it.
	TArray<int32> ParentJoint;
	ParentJoint.Init(INDEX_NONE, NumJoints);
	for (int32 Joint = 0; Joint < NumJoints; ++Joint)
	{
		int32 Node = Parents[Skin.joints[Joint]];
		// Climbs past nodes that are not joints. The step limit ends the climb when malformed
		// parents form a cycle without a joint; the joint then counts as a root.
		for (int32 Step = 0; Node != INDEX_NONE && JointOfNode[Node] == INDEX_NONE && Step < Parents.Num(); ++Step)
		{
			Node = Parents[Node];
		}
		ParentJoint[Joint] = Node == INDEX_NONE ? INDEX_NONE : JointOfNode[Node];
	}
	Out.JointToBone.Init(INDEX_NONE, NumJoints);
	// Each pass adds the joints whose parent is already a bone. With joints Hand, Arm, Root, each
	// the child of the next, the first pass adds Root as bone 0, the second Arm as 1, the third
	// Hand as 2, so JointToBone becomes 2, 1, 0.
	for (int32 Added = 0; Added < NumJoints;)
	{
		const int32 Before = Added;
		for (int32 Joint = 0; Joint < NumJoints; ++Joint)
		{
			const int32 Parent = ParentJoint[Joint];
			if (Out.JointToBone[Joint] == INDEX_NONE && (Parent == INDEX_NONE || Out.JointToBone[Parent] != INDEX_NONE))
			{
				const tinygltf::Node& Node = Model.nodes[Skin.joints[Joint]];
				Out.JointToBone[Joint] = Out.Skeleton.GetNum();
				Out.Skeleton.AddBone(FName(FString(Node.name)),
				                     Parent == INDEX_NONE ? INDEX_NONE : Out.JointToBone[Parent],
				                     Reader.GetNodeTransform(Skin.joints[Joint]));
				++Added;
			}
		}
		// A pass that adds nothing means the remaining joints wait for each other in a cycle.
		if (Added == Before)
		{
			Reader.Warn("has a skin whose joints do not form a tree");
			return false;
		}
	}
	return true;
}

template <typename ValueType>
bool ReadKeys(const FGltfReader& Reader, const tinygltf::AnimationSampler& Sampler, TAnimKeys<ValueType>& Out)
{
	constexpr int32 Components = std::is_same_v<ValueType, FQuat> ? 4 : 3;
	TArray<double> Times;
	TArray<double> Values;
	if (!Reader.ReadAccessor(Sampler.input, 1, Times) || !Reader.ReadAccessor(Sampler.output, Components, Values) ||
	    Times.IsEmpty() || Values.Num() != Times.Num() * Components)
	{
		return false;
	}
	TAnimKeys<ValueType> Keys;
	for (int32 Key = 0; Key < Times.Num(); ++Key)
	{
		// The search in UAnimSequence needs times that do not decrease; equal times are let
		// through.
		if (Key > 0 && Times[Key] < Times[Key - 1])
		{
			return false;
		}
		Keys.Times.Add(static_cast<float>(Times[Key]));
		const double* Value = &Values[Key * Components];
		if constexpr (Components == 4)
		{
			Keys.Values.Add(FQuat(Value[0], Value[1], Value[2], Value[3]).GetNormalized());
		}
		else
		{
			Keys.Values.Add(FVector(Value[0], Value[1], Value[2]));
		}
	}
	// Assigned at the very end, so a failed read leaves the keys Out already had.
	Out = std::move(Keys);
	return true;
}
} // namespace

UObject* FGltfImporter::Import(const FString& File, const FString& ObjectName)
{
	FGltfReader Reader;
	if (!Reader.Load(File))
	{
		return nullptr;
	}
	const tinygltf::Model& Model = Reader.GetModel();
	if (!Model.animations.empty())
	{
		return ImportAnimSequence(Reader, ObjectName);
	}
	return Model.skins.empty() ? ImportStaticMesh(Reader, ObjectName) : ImportSkeletalMesh(Reader, ObjectName);
}

UObject* FGltfImporter::ImportStaticMesh(const FGltfReader& Reader, const FString& ObjectName)
{
	FMeshGeometry Geometry;
	// Read before the walk, because AppendPrimitive checks material indices against these slots.
	Geometry.MaterialSlots = Reader.ReadMaterialSlots();
	TArray<FVector> Hull;
	FSceneWalker Walker(Reader, Geometry, Hull);
	if (!Walker.WalkScene())
	{
		return nullptr;
	}
	// A file with nothing but hull nodes ends here too.
	if (Geometry.Indices.IsEmpty())
	{
		Reader.Warn("has no triangles to draw");
		return nullptr;
	}
	UStaticMesh* Mesh = NewObject<UStaticMesh>(nullptr, nullptr, ObjectName);
	Mesh->Build(std::move(Geometry), std::move(Hull));
	return Mesh;
}

UObject* FGltfImporter::ImportSkeletalMesh(const FGltfReader& Reader, const FString& ObjectName)
{
	const tinygltf::Model& Model = Reader.GetModel();
	FSkinBones Bones;
	if (!BuildSkeleton(Reader, Model.skins[0], Bones))
	{
		return nullptr;
	}
	FMeshGeometry Geometry;
	Geometry.MaterialSlots = Reader.ReadMaterialSlots();
	TArray<FSkinWeight> Weights;
	// Skinned vertices are in the bind pose already: the nodes' own transforms do not apply to them.
	for (const tinygltf::Node& Node : Model.nodes)
	{
		// Skin 0 is the one the skeleton was built from; meshes with another skin or none are
		// passed over.
		if (Node.skin != 0 || !IsMesh(Model, Node.mesh))
		{
			continue;
		}
		for (const tinygltf::Primitive& Primitive : Model.meshes[Node.mesh].primitives)
		{
			// Weights grows in step with Geometry.Vertices, one entry per vertex, its joints
			// already turned into bone indices.
			if (!Reader.AppendPrimitive(Primitive, FGltfMatrix(), Geometry, &Weights, &Bones.JointToBone))
			{
				return nullptr;
			}
		}
	}
	if (Geometry.Indices.IsEmpty())
	{
		Reader.Warn("has a skin but no skinned triangles");
		return nullptr;
	}
	USkeletalMesh* Mesh = NewObject<USkeletalMesh>(nullptr, nullptr, ObjectName);
	Mesh->Build(std::move(Geometry), std::move(Weights), std::move(Bones.Skeleton));
	return Mesh;
}

UObject* FGltfImporter::ImportAnimSequence(const FGltfReader& Reader, const FString& ObjectName)
{
	const tinygltf::Model& Model = Reader.GetModel();
	const tinygltf::Animation& Animation = Model.animations[0];
	TArray<FBoneTrack> Tracks;
	for (const tinygltf::AnimationChannel& Channel : Animation.channels)
	{
		const bool bKnownSampler =
		    Channel.sampler >= 0 && Channel.sampler < static_cast<int>(Animation.samplers.size());
		if (!bKnownSampler || !IsNode(Model, Channel.target_node))
		{
			Reader.Warn("has an animation channel without a sampler or target; it is left out");
			continue;
		}
		const tinygltf::AnimationSampler& Sampler = Animation.samplers[Channel.sampler];
		// An empty interpolation counts as linear.
		if (!Sampler.interpolation.empty() && Sampler.interpolation != "LINEAR")
		{
			Reader.Warn(FString("has an animation channel with ") + FString(Sampler.interpolation) +
			            " keys, which are not read; it is left out");
			continue;
		}
		const FName Bone(FString(Model.nodes[Channel.target_node].name));
		// Channels whose targets share a name gather in one track. The pointer is looked up again
		// for each channel, because Tracks.Add may move the array.
		FBoneTrack* Track =
		    Tracks.FindByPredicate([Bone](const FBoneTrack& Candidate) { return Candidate.BoneName == Bone; });
		if (!Track)
		{
			Track = &Tracks[Tracks.Add(FBoneTrack{Bone, {}, {}, {}})];
		}
		// A target path other than the three below reads nothing and gives no warning.
		bool bRead = true;
		if (Channel.target_path == "translation")
		{
			bRead = ReadKeys(Reader, Sampler, Track->Translation);
		}
		else if (Channel.target_path == "rotation")
		{
			bRead = ReadKeys(Reader, Sampler, Track->Rotation);
		}
		else if (Channel.target_path == "scale")
		{
			bRead = ReadKeys(Reader, Sampler, Track->Scale);
		}
		if (!bRead)
		{
			Reader.Warn("has an animation channel whose keys cannot be read; it is left out");
		}
	}
	UAnimSequence* Sequence = NewObject<UAnimSequence>(nullptr, nullptr, ObjectName);
	// A track can arrive here with empty key lists; sampling then falls back to the rest transform
	// for those parts.
	Sequence->Build(std::move(Tracks));
	return Sequence;
}
