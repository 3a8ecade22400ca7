/*
 * Makes an OpenGL 3.3 core context that has neither window nor surface. Creation goes through
 * display, API, configuration, context and making it current; a failed step logs a warning and
 * returns null, so the caller gets a current context or nothing. Without a surface there is no
 * default framebuffer, and drawing has to go to a framebuffer object.
 */
#include "EglRenderContext.h"

#include "Logging.h"

DEFINE_LOG_CATEGORY_STATIC(LogRender)

namespace
{
// The surfaceless display, initialised on first use and kept until the process ends.
EGLDisplay SurfacelessDisplay()
{
	// The static runs its initialiser once, so a failure is remembered as well and later calls do
	// not try again.
	static const EGLDisplay Display = []() -> EGLDisplay
	{
		// Asked without a display, because the platform extension is needed to get one.
		if (!epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless"))
		{
			return EGL_NO_DISPLAY;
		}
		const EGLDisplay Candidate =
		    eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
		if (Candidate == EGL_NO_DISPLAY || !eglInitialize(Candidate, nullptr, nullptr))
		{
			return EGL_NO_DISPLAY;
		}
		return Candidate;
	}();
	return Display;
}
} // namespace

TUniquePtr<FEglRenderContext> FEglRenderContext::Create()
{
	const EGLDisplay Display = SurfacelessDisplay();
	if (Display == EGL_NO_DISPLAY || !eglBindAPI(EGL_OPENGL_API))
	{
		UE_LOG(LogRender, Warning, "EGL cannot open a surfaceless display here");
		return nullptr;
	}
	// EGL looks for window-capable configurations unless told otherwise, and a surfaceless
	// platform may have none, so pbuffer support is asked for although no pbuffer is made.
	const EGLint ConfigAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
	                                   EGL_NONE};
	EGLConfig Config = nullptr;
	EGLint Configs = 0;
	// The call can succeed and still match nothing, hence the test of the count.
	if (!eglChooseConfig(Display, ConfigAttributes, &Config, 1, &Configs) || Configs < 1)
	{
		UE_LOG(LogRender, Warning, "EGL offers no OpenGL configuration");
		return nullptr;
	}
	const EGLint ContextAttributes[] = {
	    EGL_CONTEXT_MAJOR_VERSION,           3,       EGL_CONTEXT_MINOR_VERSION, 3, EGL_CONTEXT_OPENGL_PROFILE_MASK,
	    EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
	const EGLContext Context = eglCreateContext(Display, Config, EGL_NO_CONTEXT, ContextAttributes);
	if (Context == EGL_NO_CONTEXT)
	{
		UE_LOG(LogRender, Warning, "EGL cannot make an OpenGL 3.3 core context");
		return nullptr;
	}
	if (!eglMakeCurrent(Display, EGL_NO_SURFACE, EGL_NO_SURFACE, Context))
	{
		UE_LOG(LogRender, Warning, "EGL cannot make its context current without a surface");
		// No object owns the context yet, so it is destroyed by hand.
		eglDestroyContext(Display, Context);
		return nullptr;
	}
	return TUniquePtr<FEglRenderContext>(new FEglRenderContext(Display, Context));
}

FEglRenderContext::~FEglRenderContext()
{
	// Released first, because EGL puts off destroying a context while it is current.
	eglMakeCurrent(Display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
	eglDestroyContext(Display, Context);
}
