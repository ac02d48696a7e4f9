#include "platform/media/testing/VideoTestDevices.h"

#include <gst/gst.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace mediatest {

namespace {

std::mutex g_lock;
std::vector<TVideoTestDevice> g_devices;  // under g_lock

struct TestCamera {
    GstDevice parent;
    TVideoTestDevice* setup;
};
struct TestCameraClass {
    GstDeviceClass parent_class;
};
struct TestProvider {
    GstDeviceProvider parent;
};
struct TestProviderClass {
    GstDeviceProviderClass parent_class;
};

GObjectClass* g_cameraParent = nullptr;

GstElement* Make(GstElement* bin, const char* factory) {
    GstElement* e = gst_element_factory_make(factory, nullptr);
    if (!e) {
        std::fprintf(stderr, "The test cameras need the GStreamer element %s.\n", factory);
        std::abort();
    }
    gst_bin_add(GST_BIN(bin), e);
    return e;
}

// videotestsrc [! videobalance] ! capsfilter [! jpegenc]: the device's caps with JPEG
// structures drawn as raw pictures of their sizes, encoded only when the device sends JPEG alone.
GstElement* CreateCameraElement(GstDevice* device, const gchar* name) noexcept {
    const TVideoTestDevice& camera = *reinterpret_cast<TestCamera*>(device)->setup;
    if (camera.Broken) return nullptr;
    GstCaps* offered = gst_caps_from_string(camera.Caps.c_str());
    GstCaps* raw = gst_caps_new_empty();
    bool anyRaw = false;
    for (guint i = 0; i < gst_caps_get_size(offered); ++i) {
        GstStructure* s = gst_structure_copy(gst_caps_get_structure(offered, i));
        if (gst_structure_has_name(s, "image/jpeg"))
            gst_structure_set_name(s, "video/x-raw");
        else
            anyRaw = true;
        gst_caps_append_structure(raw, s);
    }
    gst_caps_unref(offered);

    GstElement* bin = gst_bin_new(name);
    GstElement* source = Make(bin, "videotestsrc");
    g_object_set(source, "is-live", TRUE, "foreground-color", guint(0xFF000000u | camera.Colour), nullptr);
    if (camera.Frames > 0) g_object_set(source, "num-buffers", camera.Frames, nullptr);
    gst_util_set_object_arg(G_OBJECT(source), "pattern", "solid-color");
    GstElement* last = source;
    if (camera.ColorBalance) {
        GstElement* balance = Make(bin, "videobalance");
        gst_element_link(last, balance);
        last = balance;
    }
    GstElement* filter = Make(bin, "capsfilter");
    g_object_set(filter, "caps", raw, nullptr);
    gst_caps_unref(raw);
    gst_element_link(last, filter);
    last = filter;
    if (!anyRaw) {
        GstElement* encoder = Make(bin, "jpegenc");
        gst_element_link(last, encoder);
        last = encoder;
    }
    GstPad* pad = gst_element_get_static_pad(last, "src");
    gst_element_add_pad(bin, gst_ghost_pad_new("src", pad));
    gst_object_unref(pad);
    return bin;
}

void FinalizeCamera(GObject* object) noexcept {
    delete reinterpret_cast<TestCamera*>(object)->setup;
    g_cameraParent->finalize(object);
}

GType CameraType() {
    static const GType type = [] {
        GTypeInfo info{};
        info.class_size = sizeof(TestCameraClass);
        info.class_init = [](gpointer klass, gpointer) {
            g_cameraParent = G_OBJECT_CLASS(g_type_class_peek_parent(klass));
            GST_DEVICE_CLASS(klass)->create_element = &CreateCameraElement;
            G_OBJECT_CLASS(klass)->finalize = &FinalizeCamera;
        };
        info.instance_size = sizeof(TestCamera);
        return g_type_register_static(GST_TYPE_DEVICE, "PictavoTestCamera", &info, GTypeFlags(0));
    }();
    return type;
}

GList* ProbeCameras(GstDeviceProvider*) noexcept {
    std::lock_guard guard(g_lock);
    GList* list = nullptr;
    for (const TVideoTestDevice& camera : g_devices) {
        GstCaps* caps = gst_caps_from_string(camera.Caps.c_str());
        GObject* device = G_OBJECT(g_object_new(CameraType(), "display-name", camera.Name.c_str(), "caps", caps,
                                                "device-class", "Video/Source", nullptr));
        gst_caps_unref(caps);
        reinterpret_cast<TestCamera*>(device)->setup = new TVideoTestDevice(camera);
        list = g_list_append(list, device);
    }
    return list;
}

GType ProviderType() {
    static const GType type = [] {
        GTypeInfo info{};
        info.class_size = sizeof(TestProviderClass);
        info.class_init = [](gpointer klass, gpointer) {
            auto* provider = GST_DEVICE_PROVIDER_CLASS(klass);
            provider->probe = &ProbeCameras;
            gst_device_provider_class_set_static_metadata(provider, "Test cameras", "Video/Source",
                                                          "Solid-colour cameras of the tests", "Pictavo");
        };
        info.instance_size = sizeof(TestProvider);
        return g_type_register_static(GST_TYPE_DEVICE_PROVIDER, "PictavoTestCameraProvider", &info, GTypeFlags(0));
    }();
    return type;
}

constexpr char kProviderName[] = "pictavotestcameras";

gboolean RegisterProvider(GstPlugin* plugin) {
    return gst_device_provider_register(plugin, kProviderName, GST_RANK_PRIMARY, ProviderType());
}

void Register() {
    GError* error = nullptr;
    if (!gst_init_check(nullptr, nullptr, &error)) {
        std::fprintf(stderr, "GStreamer did not start: %s\n", error ? error->message : "");
        std::abort();
    }
    gst_plugin_register_static(GST_VERSION_MAJOR, GST_VERSION_MINOR, "pictavotest", "Test cameras", &RegisterProvider,
                               "1.0", "LGPL", "pictavo", "pictavo", "https://localhost/");
    GList* factories = gst_registry_get_feature_list(gst_registry_get(), GST_TYPE_DEVICE_PROVIDER_FACTORY);
    for (GList* l = factories; l; l = l->next) {
        GstPluginFeature* feature = GST_PLUGIN_FEATURE(l->data);
        if (g_strcmp0(gst_plugin_feature_get_name(feature), kProviderName) != 0)
            gst_plugin_feature_set_rank(feature, GST_RANK_NONE);
    }
    gst_plugin_feature_list_free(factories);
}

}  // namespace

std::vector<TVideoTestDevice> StandardVideoTestDevices() {
    return {
        {"Test Cam A",
         "video/x-raw,format=YUY2,width=640,height=480; video/x-raw,format=YUY2,width=320,height=240; "
         "image/jpeg,width=1280,height=720",
         0xC81E1E},
        {"Test Cam B", "image/jpeg,width=320,height=240", 0x1E3CC8},
    };
}

void UseVideoTestDevices(const std::vector<TVideoTestDevice>& devices) {
    static std::once_flag once;
    std::call_once(once, Register);
    std::lock_guard guard(g_lock);
    g_devices = devices;
}

}  // namespace mediatest

#ifdef PICTAVO_TEST_CAMERA_PLUGIN
#define PACKAGE "pictavo"
// The standard test cameras, and a green one with picture controls, as a plugin that any
// GStreamer program loads from GST_PLUGIN_PATH (the program tried by hand on a machine without
// cameras); the machine's cameras stay.
static gboolean InitTestCameraPlugin(GstPlugin* plugin) {
    {
        std::lock_guard guard(mediatest::g_lock);
        mediatest::g_devices = mediatest::StandardVideoTestDevices();
        mediatest::g_devices.push_back(
            {"Test Cam C", "video/x-raw,format=I420,width=320,height=240", 0x1EA03C, true});
    }
    return mediatest::RegisterProvider(plugin);
}
GST_PLUGIN_DEFINE(GST_VERSION_MAJOR, GST_VERSION_MINOR, pictavotestcameras, "Test cameras", InitTestCameraPlugin,
                  "1.0", "LGPL", "pictavo", "https://localhost/")
#endif
