/*
 * Finds the chain of arranged widgets from a root down to a given widget or a point. Both searches
 * recurse depth first, arranging children as they descend and sharing one Path array. An empty
 * result means no match.
 */
#include "WidgetPath.h"

namespace
{
bool AppendPathTo(const FArrangedWidget& Node, const SWidget& Target, TArray<FArrangedWidget>& Path)
{
	Path.Add(Node);
	if (Node.Widget.Get() == &Target)
	{
		return true;
	}
	TArray<FArrangedWidget> Children;
	Node.Widget->ArrangeChildren(Node.Geometry, Children);
	for (const FArrangedWidget& Child : Children)
	{
		if (AppendPathTo(Child, Target, Path))
		{
			return true;
		}
	}
	// Drops this node again, so a failed branch leaves Path unchanged for the next sibling.
	Path.RemoveAt(Path.Num() - 1);
	return false;
}

bool AppendPathAt(const FArrangedWidget& Node, const FVector2D& Point, TArray<FArrangedWidget>& Path)
{
	if (!Node.Geometry.IsUnderLocation(Point))
	{
		return false;
	}
	Path.Add(Node);
	TArray<FArrangedWidget> Children;
	Node.Widget->ArrangeChildren(Node.Geometry, Children);
	// Later siblings win where children overlap; if none contains the point, the path ends at this
	// node.
	for (int32 Index = Children.Num() - 1; Index >= 0; --Index)
	{
		if (AppendPathAt(Children[Index], Point, Path))
		{
			break;
		}
	}
	return true;
}
} // namespace

TArray<FArrangedWidget> FWidgetPath::FindPathTo(const FArrangedWidget& Root, const SWidget& Target)
{
	TArray<FArrangedWidget> Path;
	AppendPathTo(Root, Target, Path);
	return Path;
}

TArray<FArrangedWidget> FWidgetPath::FindPathAt(const FArrangedWidget& Root, const FVector2D& AbsolutePoint)
{
	TArray<FArrangedWidget> Path;
	AppendPathAt(Root, AbsolutePoint, Path);
	return Path;
}
