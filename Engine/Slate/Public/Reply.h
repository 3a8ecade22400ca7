#pragma once

// A widget's answer to an event: handled stops the event, unhandled lets it go on to the parent and then further.
class FReply
{
public:
	static FReply Handled() { return FReply(true); }
	static FReply Unhandled() { return FReply(false); }

	bool IsEventHandled() const { return bHandled; }

private:
	explicit FReply(bool bInHandled) : bHandled(bInHandled) {}

	bool bHandled;
};
